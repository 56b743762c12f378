/* Longest segment of a line or area shape. */
#include "ops/nvelop.h"

#include "ops/shape_walk.h"

using gkops::findRingEnd;
using gkops::forEachPart;
using gkops::kindFamily;

namespace {

struct Longest {
  double best = 0.0;
  const GkSysPoint *segment = nullptr;

  void measure(const GkSysPoint *first, const GkSysPoint *last) {
    for (const GkSysPoint *p = first; p < last; ++p) {
      const double dx = static_cast<double>(p[1].x - p[0].x), dy = static_cast<double>(p[1].y - p[0].y);
      const double len2 = dx * dx + dy * dy;
      if (len2 > best) {
        best = len2;
        segment = p;
      }
    }
  }
};

} // namespace

extern "C" const GkSysPoint *GksLongestSegment(const GkShape *shape) {
  const int family = kindFamily(*shape);
  if (shape->points == nullptr || (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA))
    return nullptr;
  const GkSysPoint *pts = shape->points;
  Longest longest;
  forEachPart(*shape, [&](int32_t begin, int32_t end) {
    if (family != GK_SHAPE_AREA) {
      longest.measure(pts + begin, pts + end - 1);
      return;
    }
    /* An unclosed ring ends the part. */
    for (int32_t start = begin; start < end;) {
      const int32_t last = findRingEnd(pts, start, end);
      if (last < 0) break;
      longest.measure(pts + start, pts + last);
      start = last + 1;
    }
  });
  return longest.segment;
}
