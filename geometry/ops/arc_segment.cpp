/* Arc densification on a fixed grid of angles, and the point-on-arc test. */
#include "ops/arcs.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "ops/point_util.h"

using gkops::roundUnit;
using gkops::samePoint;

extern "C" {

int32_t GksArcSegment(const GkSysPoint *start, const GkSysPoint *end, const GkSysPoint *centre, double radius,
                      int32_t n, GkSysPoint *out) {
  constexpr long double twoPi = 2 * std::numbers::pi_v<long double>;
  const int32_t steps = std::abs(n);
  out[0] = *start;
  if (radius < 2.0 || steps < 2) {
    out[1] = *end;
    return 2;
  }
  const long double step = twoPi / steps;
  const long double as = std::atan2(static_cast<long double>(start->y - centre->y), static_cast<long double>(start->x - centre->x));
  long double ae = samePoint(*start, *end)
                       ? as
                       : std::atan2(static_cast<long double>(end->y - centre->y), static_cast<long double>(end->x - centre->x));
  /* Grid angles are multiples of step, whatever the start angle. */
  long double t = step * std::trunc(as / step);

  int32_t written = 1;
  int32_t emitted = 0; /* bounded by |n| so that rounding never overruns |n| + 2 */
  auto emit = [&](long double angle) {
    const GkSysPoint p = {centre->x + roundUnit(std::cos(angle) * radius), centre->y + roundUnit(std::sin(angle) * radius)};
    ++emitted;
    if (samePoint(p, out[written - 1])) return;
    out[written++] = p;
  };
  if (n > 0) {
    while (t <= as) t += step;
    if (ae <= as) ae += twoPi;
    for (; ae > t && emitted < steps; t += step) emit(t);
  } else {
    while (t >= as) t -= step;
    if (ae >= as) ae -= twoPi;
    for (; t > ae && emitted < steps; t -= step) emit(t);
  }
  if (!samePoint(*end, out[written - 1])) out[written++] = *end;
  return written;
}

int32_t GksPointOnArc(const GkSysPoint *point, const GkArc *arc) {
  const bool a = GksSideTest(&arc->centre, &arc->start, point) >= 0;
  const bool b = GksSideTest(&arc->centre, &arc->end, point) <= 0;
  if (a == b) return a ? 1 : 0;
  return GksSideTest(&arc->centre, &arc->start, &arc->end) <= 0 ? 1 : 0;
}

} // extern "C"
