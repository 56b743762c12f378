/* Segment-level geometry primitives. */
#include "ops/gmath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ops/chord.h"
#include "ops/linsect.h"
#include "ops/point_util.h"

using gkops::directionClass;
using gkops::inSegmentBox;
using gkops::roundAway;
using gkops::samePoint;

namespace
{

double segmentLength(const GkSysPoint &a, const GkSysPoint &b)
{
  const int64_t dx = b.x - a.x;
  const int64_t dy = b.y - a.y;
  if (dx == 0)
    return std::fabs(static_cast<double>(dy));
  if (dy == 0)
    return std::fabs(static_cast<double>(dx));
  const long double fx = dx, fy = dy;
  return static_cast<double>(std::sqrt(fx * fx + fy * fy));
}

/* Exact cross product (b - a) x (c - a). */
__int128 cross(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c)
{
  return static_cast<__int128>(b.x - a.x) * (c.y - a.y) -
         static_cast<__int128>(b.y - a.y) * (c.x - a.x);
}

} // namespace

extern "C" {

double GksPathLength(const GkSysPoint *first, const GkSysPoint *last)
{
  double total = 0.0;
  for (const GkSysPoint *p = first; p < last; ++p)
    total += segmentLength(p[0], p[1]);
  return total;
}

double GksPathLength3D(const GkSysPoint *first, const GkSysPoint *last, const int64_t *z)
{
  double total = 0.0;
  for (const GkSysPoint *p = first; p < last; ++p, ++z) {
    const long double dx = p[1].x - p[0].x, dy = p[1].y - p[0].y, dz = z[1] - z[0];
    if (dx == 0 && dy == 0 && dz == 0)
      continue;
    total += static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return total;
}

double GksShellArea(const GkSysPoint *first, const GkSysPoint *last)
{
  /* Shoelace sum with x taken relative to the first point, which leaves a
     closed ring's area unchanged. The products are exact; the sum is taken
     again in extended precision only if it would overflow. */
  const long n = last - first;
  if (n < 2)
    return 0.0;
  const int64_t ox = first->x;
  auto term = [&](long i) {
    const int64_t nextY = i == n ? first[1].y : first[i + 1].y;
    int64_t x, dy;
    if (!__builtin_sub_overflow(first[i].x, ox, &x) && !__builtin_sub_overflow(nextY, first[i - 1].y, &dy))
      return static_cast<__int128>(x) * dy; /* one widening multiply */
    return (static_cast<__int128>(first[i].x) - ox) * (static_cast<__int128>(nextY) - first[i - 1].y);
  };
  __int128 exact = 0;
  for (long i = 1; i <= n; ++i) {
    if (__builtin_add_overflow(exact, term(i), &exact)) {
      long double approximate = 0.0L;
      for (long j = 1; j <= n; ++j)
        approximate += static_cast<long double>(term(j));
      return static_cast<double>(approximate / 2);
    }
  }
  return static_cast<double>(static_cast<long double>(exact) / 2);
}

int32_t GksCalcShellPaths(const GkSysPoint *first, const int64_t *z, int32_t count)
{
  int32_t chains = 0;
  int previous = -1;
  for (int32_t i = 1; i < count; ++i) {
    int cls = directionClass(first[i - 1], first[i]);
    if (cls == 4 && !(z != nullptr && z[i] < z[i - 1]))
      cls = 5;
    if (cls != previous) {
      ++chains;
      previous = cls;
    }
  }
  return chains;
}

int32_t GksPerp(const GkSysPoint *segment, const GkSysPoint *point, GkSysPoint *foot)
{
  return gkops::Chord(segment[0], segment[1]).foot(*point, *foot) ? 1 : 0;
}

int32_t GksPointOnLine(const GkSysPoint *segment, const GkSysPoint *point)
{
  const GkSysPoint &a = segment[0], &b = segment[1], &p = *point;
  if (!inSegmentBox(p, a, b))
    return 0;
  if (a.x == b.x || a.y == b.y)
    return 1; /* inside the box of an axis-parallel segment */
  if (samePoint(p, a) || samePoint(p, b))
    return 1;

  /* A long segment through p perpendicular to a-b, symmetric about p, kept
     inside the system-unit range; on the line they meet exactly at p. */
  const int64_t vx = -(b.y - a.y), vy = b.x - a.x;
  constexpr long double limit = static_cast<long double>(gkops::kMaxSystemUnit - 1);
  const long double roomX = std::min<long double>(p.x, limit - p.x);
  const long double roomY = std::min<long double>(p.y, limit - p.y);
  const long double k = std::min(roomX / std::fabs(static_cast<long double>(vx)),
                                 roomY / std::fabs(static_cast<long double>(vy)));
  const int64_t wx = static_cast<int64_t>(k * vx), wy = static_cast<int64_t>(k * vy);
  const GkSysPoint perpendicular[2] = {{p.x - wx, p.y - wy}, {p.x + wx, p.y + wy}};
  GkSysPoint meet;
  return GksLinSect(segment, perpendicular, &meet) == 1 && samePoint(meet, p) ? 1 : 0;
}

void GksGenParallelLine(const GkSysPoint *a, const GkSysPoint *b, double distance, GkSysPoint *out)
{
  const long double dx = b->x - a->x, dy = b->y - a->y;
  const long double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0)
    return;
  const int64_t ox = roundAway(dy * distance / len);
  const int64_t oy = roundAway(-dx * distance / len);
  out[0] = {a->x + ox, a->y + oy};
  out[1] = {b->x + ox, b->y + oy};
}

double GksSideTest(const GkSysPoint *a, const GkSysPoint *b, const GkSysPoint *c)
{
  return static_cast<double>(cross(*a, *b, *c));
}

double GksLineDistance(const GkSysPoint *a, const GkSysPoint *b)
{
  return segmentLength(*a, *b);
}

GK_ERROR_CODE GksCalcDbArcCenter(const double *p, const double *q, double radius, double *centre)
{
  const long double hx = (static_cast<long double>(q[0]) - p[0]) / 2;
  const long double hy = (static_cast<long double>(q[1]) - p[1]) / 2;
  const long double h2 = hx * hx + hy * hy;
  const long double r2 = static_cast<long double>(radius) * radius;
  if (h2 == 0 || r2 - h2 <= 0)
    return GK_FAILURE;
  long double s = std::sqrt((r2 - h2) / h2);
  if (radius > 0)
    s = -s;
  centre[0] = static_cast<double>(p[0] + hx + hy * s);
  centre[1] = static_cast<double>(p[1] + hy - hx * s);
  return GK_SUCCESS;
}

GK_ERROR_CODE GksCalcArcCenter(const GkSysPoint *p, const GkSysPoint *q, double radius,
                               double *centre)
{
  const double pd[2] = {static_cast<double>(p->x), static_cast<double>(p->y)};
  const double qd[2] = {static_cast<double>(q->x), static_cast<double>(q->y)};
  return GksCalcDbArcCenter(pd, qd, radius, centre);
}

void GksCalcPosarcEnvelope(const GkArc *arc, GkSysEnvelope *env)
{
  const GkSysPoint &s = arc->start, &e = arc->end, &c = arc->centre;
  env->minx = std::min(s.x, e.x);
  env->miny = std::min(s.y, e.y);
  env->maxx = std::max(s.x, e.x);
  env->maxy = std::max(s.y, e.y);
  const int64_t r = static_cast<int64_t>(arc->radius) + 1;
  const int startClass = directionClass(c, s);
  int endClass = directionClass(c, e);
  if (startClass == 4 || endClass == 4)
    return; /* an end at the centre: no extent to add */

  if (startClass == endClass) {
    if (cross(c, s, e) > 0)
      return; /* the end follows the start within one quadrant */
    *env = {c.x - r, c.y - r, c.x + r, c.y + r};
    return;
  }
  if (endClass < startClass)
    endClass += 4;
  for (int cls = startClass; cls < endClass; ++cls) {
    switch (cls % 4) {
    case 0:
      env->maxy = c.y + r;
      break;
    case 1:
      env->minx = c.x - r;
      break;
    case 2:
      env->miny = c.y - r;
      break;
    default:
      env->maxx = c.x + r;
      break;
    }
  }
}

int32_t GksPointInsideShell(const GkSysPoint *point, const GkSysPoint *first,
                            const GkSysPoint *last)
{
  /* Parity of crossings with the ray towards decreasing x; every segment's
     y range is half-open (lower end included). */
  const GkSysPoint &p = *point;
  int32_t crossings = 0;
  for (const GkSysPoint *s = first; s < last; ++s) {
    const GkSysPoint &lo = s[0].y < s[1].y ? s[0] : s[1];
    const GkSysPoint &hi = s[0].y < s[1].y ? s[1] : s[0];
    if (lo.y == hi.y || p.y < lo.y || p.y >= hi.y)
      continue;
    if (std::min(lo.x, hi.x) > p.x)
      continue;
    if (std::max(lo.x, hi.x) <= p.x || cross(lo, hi, p) <= 0)
      ++crossings;
  }
  return crossings & 1;
}

int32_t GksPseudoVector(const GkSysPoint *a, const GkSysPoint *b)
{
  if (a == nullptr || b == nullptr)
    return -1;
  const int cls = directionClass(*a, *b);
  if (cls == 4)
    return 0;
  const double dx = static_cast<double>(b->x - a->x), dy = static_cast<double>(b->y - a->y);
  const double v = cls % 2 == 0 ? cls + dy / dx : cls - dx / dy;
  constexpr double lo = std::numeric_limits<int32_t>::min(),
                   hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

} // extern "C"
