/* Segment against segment: the crossing point rounded to system units, and
   the end points of a collinear overlap. */
#include "ops/linsect.h"

#include <algorithm>

#include "ops/gmath.h"
#include "ops/point_util.h"

using gkops::inSegmentBox;
using gkops::roundUnit;
using gkops::samePoint;

namespace {

bool boxesOverlap(const GkSysPoint *s, const GkSysPoint *t) {
  return std::min(s[0].x, s[1].x) <= std::max(t[0].x, t[1].x) && std::min(t[0].x, t[1].x) <= std::max(s[0].x, s[1].x) &&
         std::min(s[0].y, s[1].y) <= std::max(t[0].y, t[1].y) && std::min(t[0].y, t[1].y) <= std::max(s[0].y, s[1].y);
}

} // namespace

using gkops::sameSignOrZero;

extern "C" {

int32_t GksLinSect(const GkSysPoint *s, const GkSysPoint *t, GkSysPoint *out) {
  /* The three cross products are exact; only the position is rounded. */
  const __int128 dxA = static_cast<__int128>(s[1].x) - s[0].x, dyA = static_cast<__int128>(s[1].y) - s[0].y;
  const __int128 dxB = static_cast<__int128>(t[0].x) - t[1].x, dyB = static_cast<__int128>(t[0].y) - t[1].y;
  const __int128 ex = static_cast<__int128>(t[0].x) - s[0].x, ey = static_cast<__int128>(t[0].y) - s[0].y;
  const __int128 det = dxA * dyB - dyA * dxB;
  const __int128 nT = dyB * ex - dxB * ey;
  const __int128 nU = ey * dxA - ex * dyA;

  if (det == 0) {
    if (nT != 0 || nU != 0) return 0;
    return boxesOverlap(s, t) ? 2 : 0;
  }

  const bool inside = sameSignOrZero(det - nT, nT) && sameSignOrZero(nU, det - nU);
  const long double pos = static_cast<long double>(nT) / static_cast<long double>(det);
  const long double x = s[0].x + static_cast<long double>(dxA) * pos;
  const long double y = s[0].y + static_cast<long double>(dyA) * pos;
  constexpr long double limit = 9223372036854775808.0L; /* 2^63 */
  if (x < 0 || x > limit || y < 0 || y > limit) return 0;
  out->x = roundUnit(x);
  out->y = roundUnit(y);
  if (inside) return 1;
  return inSegmentBox(*out, s[0], s[1]) && inSegmentBox(*out, t[0], t[1]) ? 1 : 0;
}

int32_t GksGetSect(const GkSysPoint *s, const GkSysPoint *t, GkSysPoint *out) {
  if (samePoint(s[0], s[1]) || samePoint(t[0], t[1])) return 0;
  if (GksLinSect(s, t, out) == 1) return 1;
  int32_t count = 0;
  const struct {
    const GkSysPoint *point;
    const GkSysPoint *segment;
  } tries[] = {{&t[0], s}, {&t[1], s}, {&s[0], t}, {&s[1], t}};
  for (const auto &attempt : tries) {
    if (GksPointOnLine(attempt.segment, attempt.point)) out[count++] = *attempt.point;
    if (count == 2) break;
  }
  return count;
}

} // extern "C"
