/* Walking the parts and rings of a shape's point array. */
#ifndef GK_OPS_SHAPE_WALK_H
#define GK_OPS_SHAPE_WALK_H

#include <cstdint>

#include "gk_types.h"
#include "ops/point_util.h"
#include "shape/gks_parts.h"

namespace gkops {

/* Calls f(begin, end) for every part, end exclusive; separators end a part. */
template <class F> void forEachPart(const GkShape &shape, F f) {
  int32_t begin = 0;
  for (int32_t i = 0; i < shape.numPoints; ++i) {
    if (isSeparator(shape.points[i])) {
      f(begin, i);
      begin = i + 1;
    }
  }
  if (begin < shape.numPoints) f(begin, shape.numPoints);
}

/* Index of the point that closes the ring starting at `start` in the part
   ending before `end` (the library's one ring rule), or -1. */
inline int32_t findRingEnd(const GkSysPoint *pts, int32_t start, int32_t end) {
  return GksRingEnd(pts, start, end - 1);
}

/* Calls f(first, last) (inclusive indexes) for every ring of the area part
   [begin, end). Returns false when a ring does not close. */
template <class F> bool forEachRing(const GkSysPoint *pts, int32_t begin, int32_t end, F f) {
  int32_t start = begin;
  while (start < end) {
    const int32_t last = findRingEnd(pts, start, end);
    if (last < 0) return false;
    f(start, last);
    start = last + 1;
  }
  return true;
}

inline int kindFamily(const GkShape &shape) { return shape.kind & 0xff; }

} // namespace gkops

#endif
