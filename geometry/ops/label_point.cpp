/* A label point inside an area: the middle of the lowest interior span of a
   vertical line through the middle of the area's extent. */
#include "ops/gmath.h"

#include <algorithm>
#include <vector>

#include "ops/point_locate.h"
#include "ops/shape_walk.h"

using gkops::forEachRing;
using gkops::isSeparator;
using gkops::roundUnit;

namespace {

/* Whether p lies inside the rings of pts[0, end) and on none of them. */
bool strictlyInside(const GkSysPoint *pts, int32_t end, const GkSysPoint &p) {
  bool inside = false, onRing = false;
  forEachRing(pts, 0, end, [&](int32_t first, int32_t last) {
    for (int32_t i = first; i < last && !onRing; ++i) onRing = GksPointOnLine(pts + i, &p) != 0;
    if (gkops::midpointInPoints(p, p, pts + first, pts + last)) inside = !inside;
  });
  return inside && !onRing;
}

/* y values where the rings cross the vertical line x = cut, sorted; a
   segment counts when one end lies at or left of the line and the other
   right of it (leftOpen false), or the mirror of that (leftOpen true). */
std::vector<int64_t> crossingsAt(const GkSysPoint *pts, int32_t end, int64_t cut, bool leftOpen) {
  std::vector<int64_t> ys;
  forEachRing(pts, 0, end, [&](int32_t first, int32_t last) {
    for (int32_t i = first; i < last; ++i) {
      const GkSysPoint &a = pts[i], &b = pts[i + 1];
      const bool counts = leftOpen ? ((a.x < cut && b.x >= cut) || (b.x < cut && a.x >= cut))
                                   : ((a.x <= cut && b.x > cut) || (b.x <= cut && a.x > cut));
      if (counts) ys.push_back(roundUnit(a.y + static_cast<long double>(cut - a.x) * (b.y - a.y) / (b.x - a.x)));
    }
  });
  std::sort(ys.begin(), ys.end());
  return ys;
}

} // namespace

extern "C" GK_ERROR_CODE GksCalcPCentroid(const GkShape *shape, GkSysPoint *point) {
  if ((shape->kind & ~GK_SHAPE_MULTIPART) != GK_SHAPE_AREA) return GK_FAILURE;
  const GkSysPoint *pts = shape->points;

  /* A multipart area is labelled in its first part. */
  int32_t end = shape->numPoints;
  if (shape->kind & GK_SHAPE_MULTIPART)
    end = static_cast<int32_t>(std::find_if(pts, pts + end, [](const GkSysPoint &p) { return isSeparator(p); }) - pts);
  int64_t minX = shape->envelope.minx, maxX = shape->envelope.maxx;
  if (shape->kind & GK_SHAPE_MULTIPART) {
    auto [lo, hi] = std::minmax_element(pts, pts + end, [](const GkSysPoint &a, const GkSysPoint &b) { return a.x < b.x; });
    minX = lo->x;
    maxX = hi->x;
  }
  const int64_t cut = (minX + maxX + 1) / 2;

  int64_t lowest[2] = {INT64_MAX, INT64_MAX};
  int crossings = 0;
  auto addCrossings = [&](int32_t first, int32_t last) {
    for (int32_t i = first; i < last; ++i) {
      const GkSysPoint &a = pts[i], &b = pts[i + 1];
      if (!((a.x <= cut && b.x > cut) || (b.x <= cut && a.x > cut))) continue;
      const int64_t y = roundUnit(a.y + static_cast<long double>(cut - a.x) * (b.y - a.y) / (b.x - a.x));
      ++crossings;
      if (y < lowest[0]) {
        lowest[1] = lowest[0];
        lowest[0] = y;
      } else if (y < lowest[1]) {
        lowest[1] = y;
      }
    }
  };
  forEachRing(pts, 0, end, addCrossings);
  if (crossings < 2) return GK_BAD_SHAPE;
  point->x = cut;
  point->y = roundUnit((static_cast<long double>(lowest[0]) + lowest[1]) / 2);
  if (strictlyInside(pts, end, *point)) return GK_SUCCESS;

  /* The lowest span may have no length (the line meets a vertex whose
     corner points right) or run along a vertical edge on the line: take the
     lowest span whose middle is inside, seen from either side of the line. */
  for (const bool leftOpen : {false, true}) {
    const std::vector<int64_t> ys = crossingsAt(pts, end, cut, leftOpen);
    for (size_t i = 0; i + 1 < ys.size(); i += 2) {
      const GkSysPoint middle{cut, roundUnit((static_cast<long double>(ys[i]) + ys[i + 1]) / 2)};
      if (strictlyInside(pts, end, middle)) {
        *point = middle;
        return GK_SUCCESS;
      }
    }
  }
  return GK_SUCCESS;
}
