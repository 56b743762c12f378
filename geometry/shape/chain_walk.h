// Walking two monotone chains side by side along one coordinate, visiting
// the segment pairs whose boxes meet. Shared by the pair walk of staged
// shapes and by verification.
#ifndef GEOMETRY_SHAPE_CHAIN_WALK_H
#define GEOMETRY_SHAPE_CHAIN_WALK_H

#include <algorithm>
#include <cstdint>

#include "shape/gks_staging.h"

namespace gks
{

inline bool boxes_meet(int64_t aMinX, int64_t aMinY, int64_t aMaxX, int64_t aMaxY, int64_t bMinX,
                       int64_t bMinY, int64_t bMaxX, int64_t bMaxY)
{
  return aMinX <= bMaxX && bMinX <= aMaxX && aMinY <= bMaxY && bMinY <= aMaxY;
}

// Closed boxes of the segments a[0]-a[1] and b[0]-b[1] overlap.
inline bool segments_meet(const GkSysPoint *a, const GkSysPoint *b)
{
  return boxes_meet(std::min(a[0].x, a[1].x), std::min(a[0].y, a[1].y), std::max(a[0].x, a[1].x),
                    std::max(a[0].y, a[1].y), std::min(b[0].x, b[1].x), std::min(b[0].y, b[1].y),
                    std::max(b[0].x, b[1].x), std::max(b[0].y, b[1].y));
}

// A monotone chain's box is spanned by its two end points.
inline bool chains_meet(const GkStagedChain &a, const GkStagedChain &b)
{
  const GkSysPoint ea[2] = {*a.firstPoint, *a.lastPoint};
  const GkSysPoint eb[2] = {*b.firstPoint, *b.lastPoint};
  return segments_meet(ea, eb);
}

inline bool is_vertical(const GkStagedChain &c)
{
  return c.chainClass >= 4;
}

// Direction class of the segment p[0]-p[1]; z points at the z value of
// p[0] (the next one follows it) or is null, when a zero-length segment
// counts as class 5.
inline GK_CHAIN_CLASS segment_class(const GkSysPoint *p, const int64_t *z)
{
  const int64_t dx = p[1].x - p[0].x;
  const int64_t dy = p[1].y - p[0].y;
  if (dx > 0 && dy >= 0)
    return 0;
  if (dx <= 0 && dy > 0)
    return 1;
  if (dx < 0 && dy <= 0)
    return 2;
  if (dx >= 0 && dy < 0)
    return 3;
  return z != nullptr && z[1] < z[0] ? 4 : 5;
}

// The points and z values a chain belongs to.
struct ChainSource {
  const GkSysPoint *points;
  const int64_t *z;
};

enum class Axis { kX, kY, kZ };

// The segments of one chain in increasing order of the walk coordinate.
class ChainCursor
{
public:
  ChainCursor(const GkStagedChain &chain, Axis axis, ChainSource source)
      : chain_(chain), axis_(axis), source_(source)
  {
    count_ = static_cast<int32_t>(chain.lastPoint - chain.firstPoint);
    reversed_ = coord(chain.lastPoint) < coord(chain.firstPoint);
  }

  int32_t count() const
  {
    return count_;
  }
  // Stored first point of segment k (the segment runs to the next point).
  const GkSysPoint *segment(int32_t k) const
  {
    return reversed_ ? chain_.lastPoint - k - 1 : chain_.firstPoint + k;
  }
  int64_t low(int32_t k) const
  {
    return coord(reversed_ ? segment(k) + 1 : segment(k));
  }
  int64_t high(int32_t k) const
  {
    return coord(reversed_ ? segment(k) : segment(k) + 1);
  }
  int64_t end() const
  {
    return high(count_ - 1);
  }

private:
  int64_t coord(const GkSysPoint *p) const
  {
    switch (axis_) {
    case Axis::kX:
      return p->x;
    case Axis::kY:
      return p->y;
    case Axis::kZ:
      return source_.z[p - source_.points];
    }
    return 0;
  }

  const GkStagedChain &chain_;
  Axis axis_;
  ChainSource source_;
  int32_t count_ = 0;
  bool reversed_ = false;
};

// Along the coordinate in which the planar chain (the first when both are)
// is strictly monotone, or along z for two vertical chains.
inline Axis walk_axis(const GkStagedChain &a, const GkStagedChain &b)
{
  const GkStagedChain &planar = !is_vertical(a) ? a : b;
  if (is_vertical(planar))
    return Axis::kZ;
  return planar.chainClass == 0 || planar.chainClass == 2 ? Axis::kX : Axis::kY;
}

// Calls visit(segmentA, segmentB) for the segment pairs of the two chains
// whose boxes meet; a non-zero result ends the walk and is returned. Along
// the walk coordinate the segments of each chain follow each other end to
// end, so for each segment of a the candidates of b are a run that only
// moves forward (segments meeting at one coordinate included).
template <typename Visit>
int32_t walk_chains(const GkStagedChain &ca, ChainSource sa, const GkStagedChain &cb,
                    ChainSource sb, Visit visit)
{
  const Axis axis = walk_axis(ca, cb);
  const ChainCursor a(ca, axis, sa);
  const ChainCursor b(cb, axis, sb);
  int32_t first = 0;
  for (int32_t ka = 0; ka < a.count(); ++ka) {
    while (first < b.count() && b.high(first) < a.low(ka))
      ++first;
    if (first == b.count())
      break;
    const GkSysPoint *segA = a.segment(ka);
    for (int32_t kb = first; kb < b.count() && b.low(kb) <= a.high(ka); ++kb) {
      const GkSysPoint *segB = b.segment(kb);
      if (!segments_meet(segA, segB))
        continue;
      const int32_t rc = visit(segA, segB);
      if (rc != 0)
        return rc;
    }
  }
  return 0;
}

} // namespace gks

#endif
