// Thinning a copy of a shape.
#include "gk_edit.h"
#include "ops/filter.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

extern "C" GK_ERROR_CODE GkShapeFilterCoordinates(const GkShape *source, LFLOAT distance,
                                                  GkShape *target) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  GK_ERROR_CODE rc = GksShapeDuplicate(source, target);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(target);
    return rc;
  }
  if (target->numPoints < 3) return GK_SUCCESS;
  const int32_t count = GksFilterFeat(target, distance);
  if (count < 0) return count;
  target->numPoints = count;
  target->flags = 0;
  rc = GksShapeVerify(target);
  if (rc == GK_SUCCESS) return rc;
  GksShapeMakeEmpty(target);
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}
