// Copying engine results into caller shapes.
#include "shape/gks_engine_copy.h"

#include <algorithm>

#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

extern "C" GK_ERROR_CODE GksCopyEngineShape(const GkShape *source, GkShape *target) {
  const int32_t n = source->numPoints;
  GK_ERROR_CODE rc = GksShapeAllocate(target, n, 0, 0);
  if (rc != GK_SUCCESS) return rc;
  std::copy(source->points, source->points + n, target->points);
  if (target->zValues != nullptr) {
    if (source->zValues != nullptr) std::copy(source->zValues, source->zValues + n, target->zValues);
    else std::fill(target->zValues, target->zValues + n, 0);
  }
  if (target->mValues != nullptr) {
    if (source->mValues != nullptr) std::copy(source->mValues, source->mValues + n, target->mValues);
    else std::fill(target->mValues, target->mValues + n, GK_NO_MEASURE);
  }
  target->numPoints = n;
  target->kind = source->kind;
  target->envelope = source->envelope;
  target->zRange[0] = source->zRange[0];
  target->zRange[1] = source->zRange[1];
  target->mRange[0] = source->mRange[0];
  target->mRange[1] = source->mRange[1];
  target->area = source->area;
  target->length = source->length;
  // The engines' rings are traced faces, not yet shapes of the model: every
  // copy is verified, which splits, orients and nests its rings.
  target->flags =
      static_cast<uint16_t>(source->flags & ~(GK_READ_ONLY_FLAG | GK_VERIFY_PENDING_FLAG));
  return GksShapeVerify(target);
}
