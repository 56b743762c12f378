/* Small inline helpers on system-unit points shared by the geometry routines. */
#ifndef GK_OPS_POINT_UTIL_H
#define GK_OPS_POINT_UTIL_H

#include <cstdint>

#include "gk_types.h"

namespace gkops
{

/* The separator entry between parts: x with all bits set, y 0. */
inline bool isSeparator(const GkSysPoint &p)
{
  return p.x == -1 && p.y == 0;
}

/* A missing point: x and y with all bits set. */
inline bool isEmptyPoint(const GkSysPoint &p)
{
  return p.x == -1 && p.y == -1;
}

inline bool samePoint(const GkSysPoint &a, const GkSysPoint &b)
{
  return a.x == b.x && a.y == b.y;
}

/* The order of GksPComp (x, then y), inline: -1, 0 or 1. */
inline int comparePoints(const GkSysPoint &a, const GkSysPoint &b)
{
  if (a.x != b.x)
    return a.x < b.x ? -1 : 1;
  return a.y != b.y ? (a.y < b.y ? -1 : 1) : 0;
}

inline bool pointLess(const GkSysPoint &a, const GkSysPoint &b)
{
  return comparePoints(a, b) < 0;
}

/* Computed coordinates return to system units by adding 0.5 and truncating toward zero. */
inline int64_t roundUnit(long double v)
{
  return static_cast<int64_t>(v + 0.5L);
}

/* Offsets that may be negative round half away from zero. */
inline int64_t roundAway(long double v)
{
  return static_cast<int64_t>(v < 0 ? v - 0.5L : v + 0.5L);
}

/* a * b >= 0 without forming the product. */
inline bool sameSignOrZero(__int128 a, __int128 b)
{
  return a == 0 || b == 0 || (a > 0) == (b > 0);
}

/* 2^53: the largest system-unit coordinate. */
constexpr int64_t kMaxSystemUnit = int64_t{1} << 53;

/* Closed box test: does p lie within the box spanned by a and b? */
inline bool inSpan(int64_t v, int64_t a, int64_t b)
{
  return a <= b ? (a <= v && v <= b) : (b <= v && v <= a);
}

inline bool inSegmentBox(const GkSysPoint &p, const GkSysPoint &a, const GkSysPoint &b)
{
  return inSpan(p.x, a.x, b.x) && inSpan(p.y, a.y, b.y);
}

/* Direction class of the step p -> q: 0..3 by quadrant, 4 for p == q. */
inline int directionClass(const GkSysPoint &p, const GkSysPoint &q)
{
  const int64_t dx = q.x - p.x;
  const int64_t dy = q.y - p.y;
  if (dx > 0 && dy >= 0)
    return 0;
  if (dx <= 0 && dy > 0)
    return 1;
  if (dx < 0 && dy <= 0)
    return 2;
  if (dx >= 0 && dy < 0)
    return 3;
  return 4;
}

} // namespace gkops

#endif
