// Moving shapes between coordinate references: rescaling, datum shifts, and
// the projection road (unproject, shift, stage in a world reference, clip to
// the target projection's horizon, project).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "gk_transform.h"
#include "kp_datumshift.h"
#include "kp_projections.h"
#include "shape/gks_coordref.h"
#include "shape/gks_horizon_boxes.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"
#include "shape/gks_transform.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"

namespace {

struct ShapeFree {
  void operator()(GkShape *shape) const { GkShapeFree(shape); }
};
struct CoordRefFree {
  void operator()(VL_COORDREF *coordref) const { GkCoordRefFree(coordref); }
};
using OwnedShape = std::unique_ptr<GkShape, ShapeFree>;
using OwnedCoordRef = std::unique_ptr<VL_COORDREF, CoordRefFree>;

// Plane values of one part at a time.
struct PlaneBuffers {
  std::vector<VL_POINT> xy;
  std::vector<double> z;
  std::vector<double> m;
};

// Calls convert(offset, size) for every part in storage order.
template <typename F>
GK_ERROR_CODE for_each_part(const GkShape *shape, F convert) {
  const bool points = (shape->kind & GK_SHAPE_POINT) != 0;
  int32_t parts = 0;
  for (int32_t offset = 0; offset < shape->numPoints; ++parts) {
    const int32_t size = GksShapeGetPartSize(shape, offset);
    if (size < 1) return GK_INTEGRITY_ERROR;
    const GK_ERROR_CODE rc = convert(offset, size);
    if (rc != GK_SUCCESS) return rc;
    offset += points ? size : size + 1;
  }
  return parts < 1 ? GK_INTEGRITY_ERROR : GK_SUCCESS;
}

// Converts entries offset..offset+size-1 to plane values of `from`, lets
// shift work on the x, y pairs, and stores them in the shape's own units.
template <typename F>
GK_ERROR_CODE convert_part(const VL_COORDREF *from, GkShape *shape, int32_t offset, int32_t size,
                           PlaneBuffers &buf, F shift) {
  buf.xy.resize(static_cast<size_t>(size));
  buf.z.resize(static_cast<size_t>(size));
  buf.m.resize(static_cast<size_t>(size));
  int64_t *z = shape->zValues ? shape->zValues + offset : nullptr;
  int64_t *m = shape->mValues ? shape->mValues + offset : nullptr;
  GK_ERROR_CODE rc = GksSimplePointsToPlane(from, size, 0, shape->points + offset, z, m, buf.xy.data(),
                                            z ? buf.z.data() : nullptr, m ? buf.m.data() : nullptr);
  if (rc == GK_SUCCESS) rc = shift(buf.xy.data(), size);
  if (rc != GK_SUCCESS) return rc;
  return GksSimplePointsToSystem(shape->coordRef, size, buf.xy.data(), z ? buf.z.data() : nullptr,
                                 m ? buf.m.data() : nullptr, shape->points + offset, z, m);
}

GK_ERROR_CODE no_shift(VL_POINT *, int32_t) { return GK_SUCCESS; }

KP_GEOGCS geographic_of(KP_COORDSYS cs) {
  if (cs == nullptr) return nullptr;
  if (kp_projcs_p(cs)) return kp_projcs_geogcs(static_cast<KP_PROJCS>(cs));
  return kp_geogcs_p(cs) ? static_cast<KP_GEOGCS>(cs) : nullptr;
}

GK_ERROR_CODE verified(GkShape *result) {
  const GK_ERROR_CODE rc = GksShapeVerify(result);
  if (rc == GK_SUCCESS) return rc;
  GksShapeMakeEmpty(result);
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}

// The direction in which the transformation leads from `from` to `to`, or 0.
int32_t direction_of(KP_GEOGTRAN gt, KP_GEOGCS from, KP_GEOGCS to) {
  if (gt == nullptr || !kp_geogtran_p(gt)) return 0;
  const KP_GEOGCS first = kp_geogtran_geogcs1(gt), second = kp_geogtran_geogcs2(gt);
  if (kp_geogcs_eq(first, from) && kp_geogcs_eq(second, to)) return GK_SHIFT_FORWARD;
  if (kp_geogcs_eq(second, from) && kp_geogcs_eq(first, to)) return GK_SHIFT_REVERSE;
  return 0;
}

// ---- The projection road ----

constexpr double kTurn = 2.0 * M_PI;
constexpr double kOneDegree = M_PI / 180.0;

// One turn of longitude either side of zero and all latitudes, each widened
// by one degree, in the angular unit of `factor` radians.
VL_ENVELOPE world_envelope(double factor) {
  const double x = (kTurn + kOneDegree) / factor, y = (M_PI / 2 + kOneDegree) / factor;
  return VL_ENVELOPE{-x, -y, x, y};
}

// The reference every intermediate shape lives in: no coordinate system,
// the world envelope, the target's z and measure settings.
GK_ERROR_CODE make_world_reference(const VL_COORDREF *target, const VL_ENVELOPE &envelope,
                                   OwnedCoordRef &world) {
  VL_COORDREF *raw = nullptr;
  GK_ERROR_CODE rc = GkCoordRefCreate(&raw);
  world.reset(raw);
  if (rc == GK_SUCCESS) rc = GkCoordRefSetXYByEnvelope(raw, &envelope);
  if (rc != GK_SUCCESS) return rc;
  raw->falseZ = target->falseZ;
  raw->zUnits = target->zUnits;
  raw->zRound = target->zRound;
  raw->zHalf = target->zHalf;
  raw->falseM = target->falseM;
  raw->mUnits = target->mUnits;
  raw->mRound = target->mRound;
  raw->mHalf = target->mHalf;
  return GK_SUCCESS;
}

// Adds a rectangle cut to the world's longitudes; one the cut empties is
// dropped. Latitudes are kept as they are.
void add_within_world(VL_ENVELOPE box, const VL_ENVELOPE &world, std::vector<VL_ENVELOPE> &list) {
  if (box.minx < world.minx || box.maxx > world.maxx) {
    box.minx = std::max(box.minx, world.minx);
    box.maxx = std::min(box.maxx, world.maxx);
    if (box.minx >= box.maxx) return;
  }
  list.push_back(box);
}

// The clip rectangles of the target's horizon, in the angular unit of
// `factor` radians: each box record, and its copies one turn west (code 1
// or 3) and east (code 2 or 3). Empty when the horizon is missing or not
// made of boxes.
std::vector<VL_ENVELOPE> horizon_rectangles(KP_PROJCS pcs, const VL_ENVELOPE &world, double factor) {
  std::vector<VL_ENVELOPE> list;
  const double turn = kTurn / factor;
  for (const GksHorizonBox &record : GksHorizonBoxes(pcs)) {
    const VL_ENVELOPE &box = record.box;
    add_within_world(box, world, list);
    if (record.code == 1 || record.code == 3) {
      add_within_world(VL_ENVELOPE{box.minx - turn, box.miny, box.maxx - turn, box.maxy}, world, list);
    }
    if (record.code == 2 || record.code == 3) {
      add_within_world(VL_ENVELOPE{box.minx + turn, box.miny, box.maxx + turn, box.maxy}, world, list);
    }
  }
  return list;
}

// One part of plane points as a shape of the source's kind; other kinds
// leave the shape empty.
GK_ERROR_CODE generate_part(GK_SHAPE_KIND kind, int32_t n, const VL_POINT *xy, const LFLOAT *z,
                            const LFLOAT *m, GkShape *shape) {
  switch (kind) {
    case GK_SHAPE_POINT:
    case GK_SHAPE_MULTIPOINT: return GkShapeGeneratePoint(n, xy, z, m, shape);
    case GK_SHAPE_LINE:
    case GK_SHAPE_MULTILINE: return GkShapeGenerateLine(n, 1, nullptr, xy, z, m, shape);
    case GK_SHAPE_SIMPLE_LINE:
    case GK_SHAPE_MULTI_SIMPLE_LINE: return GkShapeGenerateSimpleLine(n, 1, nullptr, xy, z, m, shape);
    case GK_SHAPE_AREA:
    case GK_SHAPE_MULTIAREA: return GkShapeGeneratePolygon(n, 1, nullptr, xy, z, m, shape);
    default: GksShapeMakeEmpty(shape); return GK_SUCCESS;
  }
}

struct Road {
  const GkShape *source;
  const VL_COORDREF *target;
  KP_GEOGTRAN geogtran;
  int32_t direction;  // 0 without a transformation
  KP_PROJCS from;     // the source's system when projected
  KP_PROJCS to;       // the target's system when projected
  const VL_COORDREF *world;
  VL_ENVELOPE envelope;  // of the world reference
  std::vector<VL_ENVELOPE> rectangles;
  GkShape *result;
  PlaneBuffers buf;
  OwnedShape part;                 // the current source part, in the world reference
  std::vector<OwnedShape> pieces;  // its piece in each rectangle
};

// The source part at offset as one part in the world reference, its points
// turned into longitudes and latitudes of the target's geographic system.
GK_ERROR_CODE stage_part(Road &road, int32_t offset, int32_t size) {
  const GkShape *s = road.source;
  PlaneBuffers &buf = road.buf;
  buf.xy.resize(static_cast<size_t>(size));
  buf.z.resize(static_cast<size_t>(size));
  buf.m.resize(static_cast<size_t>(size));
  const int64_t *sz = s->zValues ? s->zValues + offset : nullptr;
  const int64_t *sm = s->mValues ? s->mValues + offset : nullptr;
  LFLOAT *z = sz ? buf.z.data() : nullptr;
  LFLOAT *m = sm ? buf.m.data() : nullptr;
  GK_ERROR_CODE rc = GksSimplePointsToPlane(s->coordRef, size, 0, s->points + offset, sz, sm, buf.xy.data(), z, m);
  if (rc != GK_SUCCESS) return rc;
  auto *pairs = reinterpret_cast<double *>(buf.xy.data());
  if (road.from != nullptr && kp_proj_to_geog(road.from, size, pairs) != size) return GK_PROJECTION_FAILED;
  if (road.direction == GK_SHIFT_FORWARD && kp_geog1_to_geog2(road.geogtran, size, pairs, nullptr) != size) {
    return GK_PROJECTION_FAILED;
  }
  if (road.direction == GK_SHIFT_REVERSE && kp_geog2_to_geog1(road.geogtran, size, pairs, nullptr) != size) {
    return GK_PROJECTION_FAILED;
  }
  // The world reference would take points east and north of its envelope,
  // which every horizon rectangle then drops: refuse them as it refuses
  // those west and south of it.
  const VL_ENVELOPE &w = road.envelope;
  for (const VL_POINT &p : buf.xy) {
    if (!(p.x >= w.minx && p.x <= w.maxx && p.y >= w.miny && p.y <= w.maxy)) return GK_COORD_OUT_OF_RANGE;
  }
  return generate_part(s->kind, size, buf.xy.data(), z, m, road.part.get());
}

// Target geographic: the staged part rescaled into the target and appended.
GK_ERROR_CODE append_geographic(Road &road) {
  GkShape *part = road.part.get();
  if (part->numPoints == 0) return GK_SUCCESS;
  GksCoordRefMemcpy(part->coordRef, road.target);
  GK_ERROR_CODE rc = GksShapeRescaleToCoordRef(road.world, part);
  if (rc == GK_SUCCESS) rc = GksShapeAddPart(part, road.result);
  GksCoordRefMemcpy(part->coordRef, road.world);
  return rc;
}

// Target projected: every part of a piece projected into the target's
// system units, then the piece appended.
GK_ERROR_CODE append_projected(Road &road, GkShape *piece) {
  if (piece->numPoints == 0) return GK_SUCCESS;
  auto project = [&](VL_POINT *xy, int32_t n) {
    return kp_geog_to_proj(road.to, n, reinterpret_cast<double *>(xy)) == n ? GK_SUCCESS : GK_PROJECTION_FAILED;
  };
  GksCoordRefMemcpy(piece->coordRef, road.target);
  GK_ERROR_CODE rc = for_each_part(piece, [&](int32_t offset, int32_t size) {
    return convert_part(road.world, piece, offset, size, road.buf, project);
  });
  if (rc == GK_SUCCESS) rc = GksShapeAddPart(piece, road.result);
  GksCoordRefMemcpy(piece->coordRef, road.world);
  return rc;
}

GK_ERROR_CODE move_part(Road &road, int32_t offset, int32_t size) {
  GK_ERROR_CODE rc = stage_part(road, offset, size);
  if (rc != GK_SUCCESS) return rc;
  if (road.to == nullptr) return append_geographic(road);
  if (road.rectangles.empty()) return append_projected(road, road.part.get());
  for (size_t i = 0; i < road.rectangles.size(); ++i) {
    rc = GkShapeClip(road.part.get(), &road.rectangles[i], road.pieces[i].get());
    if (rc != GK_SUCCESS) return rc;
  }
  for (const OwnedShape &piece : road.pieces) {
    rc = append_projected(road, piece.get());
    if (rc != GK_SUCCESS) return rc;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE create_shape(const VL_COORDREF *coordref, OwnedShape &shape) {
  GkShape *raw = nullptr;
  const GK_ERROR_CODE rc = GkShapeCreate(coordref, &raw);
  shape.reset(raw);
  return rc;
}

// Parts appended one at a time keep the kind of the first: the result gets
// the multipart bit its part count asks for.
void settle_kind(GkShape *result) {
  if (result->numPoints == 0) return;
  const unsigned family = GksKindFamily(result->kind);
  const bool several =
      family == GK_SHAPE_POINT ? result->numPoints > 1 : GksShapeGetPartCount(result) > 1;
  result->kind = static_cast<GK_SHAPE_KIND>(family | (several ? GK_SHAPE_MULTIPART : 0));
}

// Without a z (measure) in the source the result carries none either.
void keep_dimensions_of(const GkShape *source, GkShape *result) {
  if (source->zValues == nullptr) {
    std::free(result->zValues);
    result->zValues = nullptr;
  }
  if (source->mValues == nullptr) {
    std::free(result->mValues);
    result->mValues = nullptr;
  }
}

// Steps after the world reference: the transformation's direction, the
// horizon rectangles, and every part moved.
GK_ERROR_CODE move_through_world(Road &road, KP_GEOGCS fromGcs, KP_GEOGCS toGcs, double factor) {
  if (road.geogtran != nullptr) {
    road.direction = direction_of(road.geogtran, fromGcs, toGcs);
    if (road.direction == 0) return GK_INCOMPATIBLE_COORDREFS;
  } else if (!kp_geogcs_eq(fromGcs, toGcs)) {
    return GK_INCOMPATIBLE_COORDREFS;
  }
  if (road.to != nullptr) road.rectangles = horizon_rectangles(road.to, road.envelope, factor);

  GK_ERROR_CODE rc = create_shape(road.world, road.part);
  road.pieces.resize(road.rectangles.size());
  for (OwnedShape &piece : road.pieces) {
    if (rc == GK_SUCCESS) rc = create_shape(road.world, piece);
  }
  if (rc != GK_SUCCESS) return rc;
  keep_dimensions_of(road.source, road.result);
  rc = for_each_part(road.source, [&](int32_t offset, int32_t size) { return move_part(road, offset, size); });
  if (rc == GK_SUCCESS) settle_kind(road.result);
  return rc;
}

// Unprojects (a projected source), shifts through the transformation,
// stages each part in a world reference, clips it to the target's horizon
// and projects it (a projected target). A failure to build the world
// reference leaves the result as the caller prepared it; any later failure
// empties it.
GK_ERROR_CODE projection_road(const GkShape *source, const VL_COORDREF *target, KP_GEOGTRAN gt,
                              KP_GEOGCS fromGcs, KP_GEOGCS toGcs, GkShape *result) {
  const double factor = kp_unit_factor(kp_geogcs_unit(toGcs));
  const VL_ENVELOPE envelope = world_envelope(factor);
  OwnedCoordRef world;
  GK_ERROR_CODE rc = make_world_reference(target, envelope, world);
  if (rc != GK_SUCCESS) return rc;
  const KP_COORDSYS fromCs = source->coordRef->coordSys, toCs = target->coordSys;
  Road road{.source = source,
            .target = target,
            .geogtran = gt,
            .direction = 0,
            .from = kp_projcs_p(fromCs) ? static_cast<KP_PROJCS>(fromCs) : nullptr,
            .to = kp_projcs_p(toCs) ? static_cast<KP_PROJCS>(toCs) : nullptr,
            .world = world.get(),
            .envelope = envelope,
            .rectangles = {},
            .result = result,
            .buf = {},
            .part = nullptr,
            .pieces = {}};
  try {
    rc = move_through_world(road, fromGcs, toGcs, factor);
  } catch (const std::bad_alloc &) {
    rc = GK_OUT_OF_MEMORY;
  }
  if (rc == GK_SUCCESS) return verified(result);
  GksShapeMakeEmpty(result);
  return rc;
}

GK_ERROR_CODE change(const GkShape *source, const VL_COORDREF *target, KP_GEOGTRAN gt,
                     GkShape *result) {
  GksShapeMakeEmpty(result);
  result->kind = source->kind;
  GksCoordRefMemcpy(result->coordRef, target);
  if (source->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  const KP_COORDSYS fromCs = source->coordRef->coordSys, toCs = target->coordSys;
  const KP_GEOGCS fromGcs = geographic_of(fromCs), toGcs = geographic_of(toCs);
  if ((fromCs && !fromGcs) || (toCs && !toGcs)) {
    GksShapeMakeEmpty(result);
    return GK_INVALID_COORDREF;
  }
  if (fromCs == nullptr || kp_coordsys_eq(fromCs, toCs)) {
    GK_ERROR_CODE rc = GksShapeDuplicate(source, result);
    if (rc == GK_SUCCESS) {
      GksCoordRefMemcpy(result->coordRef, target);
      rc = GksShapeRescaleToCoordRef(source->coordRef, result);
    }
    if (rc == GK_SUCCESS) rc = verified(result);
    if (rc != GK_SUCCESS) GksShapeMakeEmpty(result);
    return rc;
  }
  if (kp_projcs_p(fromCs) || kp_projcs_p(toCs)) {
    return projection_road(source, target, gt, fromGcs, toGcs, result);
  }
  const int32_t direction = direction_of(gt, fromGcs, toGcs);
  if (direction == 0) return GK_INCOMPATIBLE_COORDREFS;
  GK_ERROR_CODE rc = GksShapeDuplicate(source, result);
  if (rc == GK_SUCCESS) {
    GksCoordRefMemcpy(result->coordRef, target);
    rc = GksShapeDatumShift(source->coordRef, result, gt, direction);
  }
  if (rc == GK_SUCCESS) rc = GksShapeVerify(result);
  if (rc != GK_SUCCESS) GksShapeMakeEmpty(result);
  return rc;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GksShapeRescaleToCoordRef(const VL_COORDREF *from, GkShape *shape) {
  try {
    PlaneBuffers buf;
    return for_each_part(shape, [&](int32_t offset, int32_t size) {
      return convert_part(from, shape, offset, size, buf, no_shift);
    });
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GksShapeDatumShift(const VL_COORDREF *from, GkShape *shape, KP_GEOGTRAN geogtran,
                                 int32_t direction) {
  VL_COORDREF *rawRef = nullptr;
  GK_ERROR_CODE rc = GkCoordRefCreate(&rawRef);
  const OwnedCoordRef target(rawRef);
  if (rc == GK_SUCCESS) rc = GkCoordRefDuplicate(shape->coordRef, target.get());
  GkShape *rawShape = nullptr;
  if (rc == GK_SUCCESS) rc = GkShapeCreate(from, &rawShape);
  const OwnedShape copy(rawShape);
  if (rc == GK_SUCCESS) rc = GksShapeDuplicate(shape, copy.get());
  if (rc != GK_SUCCESS) return rc;
  GksCoordRefMemcpy(copy->coordRef, from);

  // The longitudes short of the antimeridian, in the source's angular unit.
  const KP_GEOGCS gcs = static_cast<KP_GEOGCS>(from->coordSys);
  const double f = kp_unit_factor(kp_geogcs_unit(gcs));
  const double turnHalf = (1.0 - 1e-5) * M_PI / f, quarter = (M_PI / 2) / f;
  const VL_ENVELOPE band{-turnHalf, -quarter, turnHalf, quarter};
  GksCoordRefMemcpy(shape->coordRef, from);
  rc = GkShapeClip(copy.get(), &band, shape);
  GksCoordRefMemcpy(shape->coordRef, target.get());
  if (rc != GK_SUCCESS) return rc;

  auto shift = [&](VL_POINT *xy, int32_t n) {
    auto *pairs = reinterpret_cast<double *>(xy);
    const int32_t done = direction == GK_SHIFT_FORWARD ? kp_geog1_to_geog2(geogtran, n, pairs, nullptr)
                                                       : kp_geog2_to_geog1(geogtran, n, pairs, nullptr);
    return done == n ? GK_SUCCESS : GK_PROJECTION_FAILED;
  };
  try {
    PlaneBuffers buf;
    return for_each_part(shape, [&](int32_t offset, int32_t size) {
      return convert_part(from, shape, offset, size, buf, shift);
    });
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GkShapeChangeCoordRef(const GkShape *source, const VL_COORDREF *coordref,
                                    KP_GEOGTRAN geogtran, GkShape *result) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(result) || source == result) {
    return GK_INVALID_SHAPE;
  }
  if (!GksCoordRefIsActive(coordref)) return GK_INVALID_COORDREF;
  if (GkpIsReadOnly(result)) return GK_READ_ONLY_SHAPE;
  if ((source->coordRef->coordSys == nullptr) != (coordref->coordSys == nullptr)) {
    return GK_INCOMPATIBLE_COORDREFS;
  }
  return change(source, coordref, geogtran, result);
}

}  // extern "C"
