/* Exact predicates on system-unit points (coordinates below 2^62 in
   magnitude): orientation, projections, angle order, and comparison of
   products too wide for 128 bits. */
#ifndef GK_OPS_EXACT_H
#define GK_OPS_EXACT_H

#include <cstdint>

#include "gk_types.h"

namespace gkops
{

using Wide = __int128;

inline Wide crossOf(Wide ax, Wide ay, Wide bx, Wide by)
{
  return ax * by - ay * bx;
}

/* Twice the signed area of o, a, b: positive when b lies left of o -> a.
   Differences within 32 bits are multiplied in 64. */
inline Wide orient(const GkSysPoint &o, const GkSysPoint &a, const GkSysPoint &b)
{
  const int64_t ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
  constexpr int64_t kHalf = int64_t{1} << 31;
  if (((ax + kHalf) | (ay + kHalf) | (bx + kHalf) | (by + kHalf)) >> 32 == 0)
    return ax * by - ay * bx;
  return crossOf(ax, ay, bx, by);
}

inline int signOf(Wide v)
{
  return (v > 0) - (v < 0);
}

/* (p - o) . (a - o) */
inline Wide dotFrom(const GkSysPoint &o, const GkSysPoint &a, const GkSysPoint &p)
{
  return (Wide{a.x} - o.x) * (Wide{p.x} - o.x) + (Wide{a.y} - o.y) * (Wide{p.y} - o.y);
}

/* p on the closed segment a-b. */
inline bool onSegment(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &p)
{
  if (p.x < (a.x < b.x ? a.x : b.x) || p.x > (a.x < b.x ? b.x : a.x))
    return false;
  if (p.y < (a.y < b.y ? a.y : b.y) || p.y > (a.y < b.y ? b.y : a.y))
    return false;
  return orient(a, b, p) == 0;
}

/* A direction from a point, as an integer vector. */
struct Direction {
  int64_t dx, dy;
};

/* Order of the angles atan2(dy, dx) taken in [0, 2 pi): -1, 0 or 1. */
inline int compareAngles(const Direction &a, const Direction &b)
{
  const bool lowerA = a.dy < 0 || (a.dy == 0 && a.dx < 0);
  const bool lowerB = b.dy < 0 || (b.dy == 0 && b.dx < 0);
  if (lowerA != lowerB)
    return lowerA ? 1 : -1;
  return -signOf(crossOf(a.dx, a.dy, b.dx, b.dy));
}

/* Same direction (parallel, same way). */
inline bool sameDirection(const Direction &a, const Direction &b)
{
  return crossOf(a.dx, a.dy, b.dx, b.dy) == 0 && Wide{a.dx} * b.dx + Wide{a.dy} * b.dy > 0;
}

/* Sign of a * b - c * d, exact for factors below 2^126 in magnitude. */
int compareProducts(Wide a, Wide b, Wide c, Wide d);

/* Sign of a * b + c * d + e, exact for factors below 2^126 in magnitude. */
int signOfSum(Wide a, Wide b, Wide c, Wide d, Wide e);

/* A position along a segment: the fraction num / den, den > 0. */
struct Fraction {
  Wide num, den;
};

inline int compareFractions(const Fraction &a, const Fraction &b)
{
  return compareProducts(a.num, b.den, b.num, a.den);
}

} // namespace gkops

#endif
