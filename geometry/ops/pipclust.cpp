/* Point clusters inside areas. */
#include "ops/pipclust.h"

#include <cstdlib>

#include "ops/envelope_util.h"
#include "shape/gks_staging.h"

namespace {

/* Calls keep(kept, i) for every point i of `points` inside `area`, in order. */
template <class F> int32_t forEachPointInside(const GkShape *area, const GkShape *points, F keep) {
  if (area == nullptr || points == nullptr || area->points == nullptr || points->points == nullptr ||
      (area->kind & 0xff) != GK_SHAPE_AREA || area->numPoints < 4 || (points->kind & 0xff) != GK_SHAPE_POINT ||
      points->numPoints < 1)
    return GK_FAILURE;

  /* The whole area is staged: a filtered staging shrinks each ring's box to
     its kept chains, and the point-in-area test would then miss points
     right of them. */
  GkStagedShape staged{};
  staged.shape = const_cast<GkShape *>(area); /* staging only reads the points */
  const GK_ERROR_CODE rc = GksStageShape(&staged, nullptr);
  if (rc != GK_SUCCESS) return rc;

  int32_t count = 0;
  for (int32_t i = 0; i < points->numPoints; ++i) {
    const GkSysPoint &p = points->points[i];
    const int64_t xy[2] = {p.x, p.y};
    if (gkops::boxHoldsPoint(area->envelope, p) && GksPointInArea(xy, &staged)) keep(count++, i);
  }
  std::free(staged.work);
  return count;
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
