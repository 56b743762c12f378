/* Snap rounding: exact rounding of crossings, exact pixel tests and the
   index of hot pixels. */
#include "ops/snap_round.h"

#include <algorithm>
#include <cmath>

#include "ops/exact.h"
#include "ops/point_util.h"

namespace gkops
{

namespace
{

/* The grid value nearest start + step * num / den (den > 0), halves up:
   the X with X - 1/2 <= value < X + 1/2. */
int64_t roundedAlong(int64_t start, Wide step, Wide num, Wide den)
{
  const long double guess = static_cast<long double>(start) +
                            static_cast<long double>(step) *
                                (static_cast<long double>(num) / static_cast<long double>(den));
  int64_t x = static_cast<int64_t>(std::floor(guess + 0.5L));
  /* 2 (start - X) den + 2 step num + den >= 0 says value + 1/2 >= X. */
  auto atLeast = [&](int64_t candidate) {
    return signOfSum(2 * (Wide{start} - candidate), den, 2 * step, num, den) >= 0;
  };
  while (!atLeast(x))
    --x;
  while (atLeast(x + 1))
    ++x;
  return x;
}

/* One end of the interval of segment positions t inside a pixel: num / den
   with den > 0, and whether the end itself is left out. */
struct Bound {
  Wide num, den;
  bool open;
};

int compareBounds(const Bound &a, const Bound &b)
{
  return signOf(a.num * b.den - b.num * a.den);
}

} // namespace

GkSysPoint roundedCrossing(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c,
                           const GkSysPoint &d)
{
  const Wide ex = Wide{d.x} - c.x, ey = Wide{d.y} - c.y;
  Wide num = crossOf(Wide{c.x} - a.x, Wide{c.y} - a.y, ex, ey);
  Wide den = crossOf(Wide{b.x} - a.x, Wide{b.y} - a.y, ex, ey);
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return {roundedAlong(a.x, Wide{b.x} - a.x, num, den),
          roundedAlong(a.y, Wide{b.y} - a.y, num, den)};
}

bool properCrossing(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c, const GkSysPoint &d,
                    GkSysPoint &at)
{
  const int o1 = signOf(orient(a, b, c)), o2 = signOf(orient(a, b, d));
  if (o1 == 0 || o2 == 0 || o1 == o2)
    return false;
  const int o3 = signOf(orient(c, d, a)), o4 = signOf(orient(c, d, b));
  if (o3 == 0 || o4 == 0 || o3 == o4)
    return false;
  at = roundedCrossing(a, b, c, d);
  return true;
}

bool passesPixel(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h)
{
  /* In doubled coordinates about the centre the pixel is [-1, 1) x [-1, 1). */
  Bound lower{0, 1, false}, upper{1, 1, false};
  const Wide starts[2] = {2 * (Wide{a.x} - h.x), 2 * (Wide{a.y} - h.y)};
  const Wide steps[2] = {2 * (Wide{b.x} - a.x), 2 * (Wide{b.y} - a.y)};
  for (int axis = 0; axis < 2; ++axis) {
    const Wide p = starts[axis], d = steps[axis];
    if (d == 0) {
      if (p < -1 || p >= 1)
        return false;
      continue;
    }
    /* -1 <= p + t d < 1 */
    const Bound low = d > 0 ? Bound{-1 - p, d, false} : Bound{p - 1, -d, true};
    const Bound high = d > 0 ? Bound{1 - p, d, true} : Bound{p + 1, -d, false};
    const int byLow = compareBounds(low, lower);
    if (byLow > 0 || (byLow == 0 && low.open))
      lower = low;
    const int byHigh = compareBounds(high, upper);
    if (byHigh < 0 || (byHigh == 0 && high.open))
      upper = high;
  }
  const int order = compareBounds(lower, upper);
  return order < 0 || (order == 0 && !lower.open && !upper.open);
}

} // namespace gkops
