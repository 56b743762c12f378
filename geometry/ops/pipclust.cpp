/* Point clusters inside areas. */
#include "ops/pipclust.h"

#include <new>

#include "ops/ring_index.h"

namespace {

/* Calls keep(i) for every point of `points` inside `area`, in order. */
template <class F> int32_t forEachPointInside(const GkShape *area, const GkShape *points, F keep) {
  if (area == nullptr || points == nullptr || area->points == nullptr || points->points == nullptr ||
      (area->kind & 0xff) != GK_SHAPE_AREA || area->numPoints < 4 || (points->kind & 0xff) != GK_SHAPE_POINT ||
      points->numPoints < 1)
    return GK_FAILURE;
  try {
    gkops::RingIndex index;
    const GK_ERROR_CODE rc = index.build(*area);
    if (rc != GK_SUCCESS) return rc;
    int32_t count = 0;
    for (int32_t i = 0; i < points->numPoints; ++i) {
      const GkSysPoint &p = points->points[i];
      if (gkops::boxHoldsPoint(area->envelope, p) && index.containsPoint(p)) keep(count++, i);
    }
    return count;
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

} // namespace

extern "C" {

int32_t GksPipClust(const GkShape *area, GkShape *points) {
  return forEachPointInside(area, points, [points](int32_t kept, int32_t i) {
    points->points[kept] = points->points[i];
    if (points->zValues) points->zValues[kept] = points->zValues[i];
    if (points->mValues) points->mValues[kept] = points->mValues[i];
  });
}

int32_t GksClpip(const GkShape *area, const GkShape *points, int32_t *inside) {
  if (inside == nullptr) return GK_NULL_ARGUMENT;
  return forEachPointInside(area, points, [inside](int32_t kept, int32_t i) { inside[kept] = i; });
}

} // extern "C"
