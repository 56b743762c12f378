// Generating point, line and polygon shapes from plane points.
#include "gk_generate.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "ops/nvelop.h"
#include "shape/gks_generate.h"
#include "shape/gks_rings.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"

extern "C" {

GK_ERROR_CODE GksGeneratorTarget(GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  return GkpIsReadOnly(shape) ? GK_READ_ONLY_SHAPE : GK_SUCCESS;
}

GK_ERROR_CODE GksGeneratorReset(GkShape *shape, int32_t room, int withZ, int withM) {
  GksShapeMakeEmpty(shape);
  if (!withZ) {
    std::free(shape->zValues);
    shape->zValues = nullptr;
  }
  if (!withM) {
    std::free(shape->mValues);
    shape->mValues = nullptr;
  }
  return GksShapeAllocate(shape, room, withZ ? 1 : 0, withM ? 1 : 0);
}

GK_ERROR_CODE GksGeneratorVerify(GkShape *shape) {
  const GK_ERROR_CODE rc = GksShapeVerify(shape);
  if (rc == GK_SUCCESS) return rc;
  GksShapeMakeEmpty(shape);
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}

}  // extern "C"

namespace {

GK_ERROR_CODE check_target(GkShape *shape) { return GksGeneratorTarget(shape); }

GK_ERROR_CODE reset(GkShape *shape, int32_t room, bool withZ, bool withM) {
  return GksGeneratorReset(shape, room, withZ, withM);
}

GK_ERROR_CODE verify(GkShape *shape) { return GksGeneratorVerify(shape); }

struct Input {
  int32_t numPoints;
  int32_t numParts;
  const int32_t *offsets;
  const VL_POINT *points;
  const LFLOAT *z;
  const LFLOAT *m;

  int32_t part_start(int32_t k) const { return numParts == 1 ? 0 : offsets[k]; }
  int32_t part_end(int32_t k) const { return k + 1 < numParts ? offsets[k + 1] : numPoints; }
};

GK_ERROR_CODE check_parts(GkShape *shape, const Input &in) {
  GK_ERROR_CODE rc = check_target(shape);
  if (rc != GK_SUCCESS) return rc;
  if (in.numPoints < 1 || in.numParts < 1) return GK_INVALID_VALUE;
  if (in.points == nullptr || (in.numParts > 1 && in.offsets == nullptr)) return GK_NULL_ARGUMENT;
  if (in.numParts > 1) {
    for (int32_t k = 0; k < in.numParts; ++k) {
      if (in.offsets[k] < 0 || in.offsets[k] >= in.numPoints ||
          (k > 0 && in.offsets[k] < in.offsets[k - 1])) {
        return GK_INVALID_PART_OFFSET;
      }
    }
  }
  return GK_SUCCESS;
}

// Converts part k into the shape's entries from `at` on.
GK_ERROR_CODE convert_part(GkShape *shape, const Input &in, int32_t k, int32_t at) {
  const int32_t first = in.part_start(k);
  const int32_t count = in.part_end(k) - first;
  return GksSimplePointsToSystem(shape->coordRef, count, in.points + first,
                                 in.z ? in.z + first : nullptr, in.m ? in.m + first : nullptr,
                                 shape->points + at, shape->zValues ? shape->zValues + at : nullptr,
                                 shape->mValues ? shape->mValues + at : nullptr);
}

// Stores the parts with a separator before every part but the first.
GK_ERROR_CODE store_parts(GkShape *shape, const Input &in) {
  int32_t at = 0;
  for (int32_t k = 0; k < in.numParts; ++k) {
    if (k > 0) {
      shape->points[at] = GkSysPoint{GK_SEPARATOR_X, 0};
      if (shape->zValues) shape->zValues[at] = 0;
      if (shape->mValues) shape->mValues[at] = GK_NO_MEASURE;
      ++at;
    }
    const GK_ERROR_CODE rc = convert_part(shape, in, k, at);
    if (rc != GK_SUCCESS) {
      GksShapeMakeEmpty(shape);
      return rc;
    }
    at += in.part_end(k) - in.part_start(k);
  }
  shape->numPoints = at;
  return GK_SUCCESS;
}

GK_ERROR_CODE store_linear(const Input &in, GK_SHAPE_KIND kind, GkShape *shape) {
  GK_ERROR_CODE rc = check_parts(shape, in);
  if (rc == GK_SUCCESS) {
    rc = reset(shape, in.numPoints + in.numParts - 1, in.z != nullptr, in.m != nullptr);
  }
  if (rc == GK_SUCCESS) rc = store_parts(shape, in);
  if (rc != GK_SUCCESS) return rc;
  shape->kind = static_cast<GK_SHAPE_KIND>(kind | (in.numParts > 1 ? GK_SHAPE_MULTIPART : 0));
  return GK_SUCCESS;
}

GK_ERROR_CODE generate_linear(const Input &in, GK_SHAPE_KIND kind, GkShape *shape) {
  const GK_ERROR_CODE rc = store_linear(in, kind, shape);
  return rc == GK_SUCCESS ? verify(shape) : rc;
}

int32_t polygon_room(const Input &in) { return in.numParts + 4 + 4 * (in.numPoints / 3); }

// Splits each part into its loops and groups all loops into parts.
GK_ERROR_CODE rebuild_polygon(const Input &in, GkShape *shape) {
  GK_ERROR_CODE rc = reset(shape, polygon_room(in), in.z != nullptr, in.m != nullptr);
  if (rc != GK_SUCCESS) return rc;
  std::vector<GkSysPoint> pts;
  std::vector<int64_t> zs, ms;
  for (int32_t k = 0; k < in.numParts; ++k) {
    const int32_t count = in.part_end(k) - in.part_start(k);
    rc = GksShapeAllocate(shape, count, 0, 0);
    if (rc == GK_SUCCESS) rc = convert_part(shape, in, k, 0);
    if (rc == GK_SUCCESS) {
      shape->numPoints = count;
      shape->kind = GK_SHAPE_AREA;
      rc = GksNvelop(shape);
    }
    if (rc == GK_SUCCESS) rc = GksParsePolys(shape);
    if (rc != GK_SUCCESS) {
      GksShapeMakeEmpty(shape);
      return rc;
    }
    const int32_t n = shape->numPoints;
    pts.insert(pts.end(), shape->points, shape->points + n);
    if (shape->zValues) zs.insert(zs.end(), shape->zValues, shape->zValues + n);
    if (shape->mValues) ms.insert(ms.end(), shape->mValues, shape->mValues + n);
  }
  const auto total = static_cast<int32_t>(pts.size());
  rc = GksShapeAllocate(shape, total, 0, 0);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(shape);
    return rc;
  }
  std::copy(pts.begin(), pts.end(), shape->points);
  if (shape->zValues) std::copy(zs.begin(), zs.end(), shape->zValues);
  if (shape->mValues) std::copy(ms.begin(), ms.end(), shape->mValues);
  shape->numPoints = total;
  shape->kind = in.numParts > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
  rc = GksOrderShells(shape);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(shape);
    return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE generate_polygon(const Input &in, GkShape *shape) {
  GK_ERROR_CODE rc = check_parts(shape, in);
  if (rc == GK_SUCCESS) rc = reset(shape, polygon_room(in), in.z != nullptr, in.m != nullptr);
  if (rc == GK_SUCCESS) rc = store_parts(shape, in);
  if (rc != GK_SUCCESS) return rc;
  shape->kind = in.numParts > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
  const GK_ERROR_CODE direct = verify(shape);
  if (direct == GK_SUCCESS) return direct;
  rc = rebuild_polygon(in, shape);
  if (rc == GK_SUCCESS) rc = verify(shape);
  if (rc != GK_SUCCESS && direct == GK_SELF_INTERSECTION) return direct;
  return rc;
}

template <typename F>
GK_ERROR_CODE guarded(F f) {
  try {
    return f();
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeMakeNil(GkShape *shape) {
  const GK_ERROR_CODE rc = check_target(shape);
  if (rc == GK_SUCCESS) GksShapeMakeEmpty(shape);
  return rc;
}

GK_ERROR_CODE GkSubShapeGeneratePoint(int32_t numPoints, const VL_POINT *points, const LFLOAT *z,
                                      const LFLOAT *m, GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (points == nullptr) return GK_NULL_ARGUMENT;
  if (numPoints < 1) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  GK_ERROR_CODE rc = reset(shape, numPoints, z != nullptr, m != nullptr);
  if (rc == GK_SUCCESS) {
    rc = GksSimplePointsToSystem(shape->coordRef, numPoints, points, z, m, shape->points,
                                 shape->zValues, shape->mValues);
  }
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(shape);
    return rc;
  }
  shape->numPoints = numPoints;
  shape->kind = numPoints == 1 ? GK_SHAPE_POINT : GK_SHAPE_MULTIPOINT;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGeneratePoint(int32_t numPoints, const VL_POINT *points, const LFLOAT *z,
                                   const LFLOAT *m, GkShape *shape) {
  const GK_ERROR_CODE rc = GkSubShapeGeneratePoint(numPoints, points, z, m, shape);
  return rc == GK_SUCCESS ? verify(shape) : rc;
}

GK_ERROR_CODE GkSubGenerateLinearShape(int32_t numPoints, int32_t numParts,
                                       const int32_t *partOffsets, const VL_POINT *points,
                                       const LFLOAT *z, const LFLOAT *m, GK_SHAPE_KIND kind,
                                       GkShape *shape) {
  if (kind != GK_SHAPE_LINE && kind != GK_SHAPE_SIMPLE_LINE) return GK_INVALID_KIND;
  const Input in{numPoints, numParts, partOffsets, points, z, m};
  return guarded([&] { return store_linear(in, kind, shape); });
}

GK_ERROR_CODE GkSubShapeGeneratePolygon(int32_t numPoints, int32_t numParts,
                                        const int32_t *partOffsets, const VL_POINT *points,
                                        const LFLOAT *z, const LFLOAT *m, GkShape *shape) {
  const Input in{numPoints, numParts, partOffsets, points, z, m};
  return guarded([&] {
    const GK_ERROR_CODE rc = check_parts(shape, in);
    return rc == GK_SUCCESS ? rebuild_polygon(in, shape) : rc;
  });
}

GK_ERROR_CODE GkShapeGenerateLine(int32_t numPoints, int32_t numParts, const int32_t *partOffsets,
                                  const VL_POINT *points, const LFLOAT *z, const LFLOAT *m,
                                  GkShape *shape) {
  const Input in{numPoints, numParts, partOffsets, points, z, m};
  return guarded([&] { return generate_linear(in, GK_SHAPE_LINE, shape); });
}

GK_ERROR_CODE GkShapeGenerateSimpleLine(int32_t numPoints, int32_t numParts,
                                        const int32_t *partOffsets, const VL_POINT *points,
                                        const LFLOAT *z, const LFLOAT *m, GkShape *shape) {
  const Input in{numPoints, numParts, partOffsets, points, z, m};
  return guarded([&] { return generate_linear(in, GK_SHAPE_SIMPLE_LINE, shape); });
}

GK_ERROR_CODE GkShapeGeneratePolygon(int32_t numPoints, int32_t numParts,
                                     const int32_t *partOffsets, const VL_POINT *points,
                                     const LFLOAT *z, const LFLOAT *m, GkShape *shape) {
  const Input in{numPoints, numParts, partOffsets, points, z, m};
  return guarded([&] { return generate_polygon(in, shape); });
}

}  // extern "C"
