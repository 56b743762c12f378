// Moving shapes between coordinate references: rescaling and datum shifts.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "gk_coordref.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "gk_transform.h"
#include "kp_datumshift.h"
#include "shape/gks_coordref.h"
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
    GksShapeMakeEmpty(result);
    return GK_NOT_IMPLEMENTED;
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
