// Densifying a measured shape by a measure step.
#include <cmath>

#include "gk_measures.h"
#include "shape/gks_measures.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"

namespace {

struct Densify {
  const GkShape *source;
  GkShape *result;
  int64_t step;

  GK_ERROR_CODE put(const GkMeasureVertex &v) {
    if (result->numPoints >= result->capacity) {
      const GK_ERROR_CODE rc = GksShapeAllocate(result, result->numPoints + 1, 0, 0);
      if (rc != GK_SUCCESS) return rc;
    }
    GksPutVertex(&v, result, result->numPoints++);
    return GK_SUCCESS;
  }
  GkMeasureVertex vertex(int32_t i) const {
    GkMeasureVertex v;
    GksGetVertex(source, i, &v);
    return v;
  }
};

GK_ERROR_CODE densify_path(void *context, int32_t first, int32_t last, int startsPart) {
  auto &d = *static_cast<Densify *>(context);
  GK_ERROR_CODE rc = GK_SUCCESS;
  if (startsPart && d.result->numPoints > 0) rc = d.put(GkMeasureVertex{GK_SEPARATOR_X, 0, 0, GK_NO_MEASURE});
  if (rc == GK_SUCCESS) rc = d.put(d.vertex(first));
  for (int32_t i = first; i < last && rc == GK_SUCCESS; ++i) {
    const GkMeasureVertex a = d.vertex(i), b = d.vertex(i + 1);
    if (a.m != GK_NO_MEASURE && b.m != GK_NO_MEASURE) {
      const int64_t k = b.m < a.m ? -d.step : d.step;
      for (int64_t m = a.m + k; rc == GK_SUCCESS && (k < 0 ? m > b.m : m < b.m); m += k) {
        GkMeasureVertex at;
        GksInterpolateAtMeasure(&a, &b, m, &at);
        rc = d.put(at);
      }
    }
    if (rc == GK_SUCCESS) rc = d.put(b);
  }
  return rc;
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapeInterpolateByMeasures(const GkShape *shape, LFLOAT step,
                                                      GkShape *result) {
  if (!GksShapeIsActive(shape) || !GksShapeIsActive(result)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(result)) return GK_READ_ONLY_SHAPE;
  if (step == 0) return GK_INVALID_VALUE;
  if (shape == result) return GK_INVALID_SHAPE;
  GK_ERROR_CODE rc = GksShapeDuplicate(shape, result);
  if (rc != GK_SUCCESS) return rc;
  if (shape->kind == GK_SHAPE_NIL || shape->mValues == nullptr ||
      GksKindFamily(shape->kind) == GK_SHAPE_POINT) {
    return GK_SUCCESS;
  }
  int64_t k = 0;
  rc = GksValueToSystem(0.0, shape->coordRef->mUnits, std::fabs(step), &k);
  if (rc != GK_SUCCESS) return rc;
  // A step that rounds to nothing (or is not a number) would never advance.
  if (k < 1) return GK_INVALID_VALUE;
  result->numPoints = 0;
  Densify densify{shape, result, k};
  rc = GksWalkMeasurePaths(shape, densify_path, &densify);
  if (rc == GK_SUCCESS) {
    GksShapeSetCalcFlags(result, 0);
    rc = GksShapeVerify(result);
    if (rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR) rc = GK_BAD_SHAPE;
  }
  if (rc != GK_SUCCESS) GksShapeMakeEmpty(result);
  return rc;
}
