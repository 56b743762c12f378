/* Intersections of an arc with another arc and with a segment. */
#include "ops/arcs.h"

#include <algorithm>
#include <cmath>

#include "ops/point_util.h"

using gkops::inSegmentBox;
using gkops::roundUnit;
using gkops::samePoint;

namespace {

/* Puts two hits in their order along an arc that starts at s. */
void orderAlong(const GkSysPoint &s, GkSysPoint *hits) {
  if (samePoint(hits[1], s)) {
    std::swap(hits[0], hits[1]);
  } else if (!samePoint(hits[0], s) && GksSideTest(&s, &hits[0], &hits[1]) < 0) {
    std::swap(hits[0], hits[1]);
  }
}

/* Keeps up to two distinct points, ordered along the arc starting at s. */
struct Hits {
  GkSysPoint *out;
  int32_t count = 0;

  void add(const GkSysPoint &p) {
    if (count == 2 || (count == 1 && samePoint(out[0], p))) return;
    out[count++] = p;
  }
  int32_t finish(const GkSysPoint &s) {
    if (count == 2) orderAlong(s, out);
    return count;
  }
};

bool onBoth(const GkSysPoint &p, const GkArc &a, const GkArc &b) { return GksPointOnArc(&p, &a) && GksPointOnArc(&p, &b); }

/* Arcs of one circle meet in the end points of their overlap. */
int32_t sameCircle(const GkArc &a, const GkArc &b, GkSysPoint *out) {
  Hits hits{out};
  const auto endOfB = [&](const GkSysPoint &p) { return samePoint(p, b.start) || samePoint(p, b.end); };
  if (endOfB(a.start)) hits.add(a.start);
  if (endOfB(a.end)) hits.add(a.end);
  for (const GkSysPoint *p : {&b.start, &b.end, &a.start, &a.end})
    if (onBoth(*p, a, b)) hits.add(*p);
  return hits.finish(a.start);
}

} // namespace

extern "C" {

int32_t GksSectAA(const GkArc *arcA, const GkArc *arcB, GkSysPoint *out) {
  /* Work near a local origin so that the quadratic stays on small numbers. */
  const int64_t ox = std::min(arcA->centre.x, arcB->centre.x), oy = std::min(arcA->centre.y, arcB->centre.y);
  const long double ax = arcA->centre.x - ox, ay = arcA->centre.y - oy;
  const long double bx = arcB->centre.x - ox, by = arcB->centre.y - oy;
  const long double ra = arcA->radius, rb = arcB->radius;

  if (ax == bx && ay == by) {
    if (std::fabs(ra - rb) > 1.5L) return 0;
    return sameCircle(*arcA, *arcB, out);
  }
  const long double dx = bx - ax, dy = by - ay;
  if (std::fabs(dx) > ra + rb || std::fabs(dy) > ra + rb) return 0;

  /* The radical line v = m u + c, solved along the axis of the larger
     centre distance; u is the free axis. */
  const bool uIsY = dx * dx > dy * dy;
  const long double au = uIsY ? ay : ax, av = uIsY ? ax : ay;
  const long double bu = uIsY ? by : bx, bv = uIsY ? bx : by;
  const long double m = -(bu - au) / (bv - av);
  const long double c = (bx * bx + by * by - ax * ax - ay * ay + ra * ra - rb * rb) / (2 * (bv - av));
  const long double qa = m * m + 1;
  const long double qb = 2 * (m * (c - av) - au);
  const long double qk = au * au + (c - av) * (c - av) - ra * ra;
  const long double disc = qb * qb - 4 * qa * qk;
  if (disc < 0) return 0;

  long double roots[2];
  int rootCount = 1;
  if (disc == 0) {
    roots[0] = -qb / (2 * qa);
  } else {
    const long double sq = std::sqrt(disc);
    roots[0] = (-qb + sq) / (2 * qa);
    roots[1] = (-qb - sq) / (2 * qa);
    rootCount = 2;
  }
  Hits hits{out};
  for (int i = 0; i < rootCount; ++i) {
    const long double u = roots[i], v = m * u + c;
    const long double x = uIsY ? v : u, y = uIsY ? u : v;
    const GkSysPoint p = {roundUnit(x + ox), roundUnit(y + oy)};
    if (onBoth(p, *arcA, *arcB)) hits.add(p);
  }
  return hits.finish(arcA->start);
}

int32_t GksSectAL(const GkSysPoint *segment, const GkArc *arc, GkSysPoint *out) {
  const GkSysPoint &p = segment[0], &q = segment[1], &mc = arc->centre;
  const long double r2 = static_cast<long double>(arc->radius) * arc->radius;

  /* Both ends strictly inside the circle, with a margin of one unit: no hit. */
  auto pushedDistance2 = [&](const GkSysPoint &e) {
    auto push = [](int64_t v) -> long double { return v > 0 ? v + 1 : (v < 0 ? v - 1 : 1); };
    const long double dx = push(e.x - mc.x), dy = push(e.y - mc.y);
    return dx * dx + dy * dy;
  };
  if (r2 > pushedDistance2(p) && r2 > pushedDistance2(q)) return 0;

  const long double ux = q.x - p.x, uy = q.y - p.y;
  const long double len2 = ux * ux + uy * uy;
  if (len2 == 0) return 0; /* a point has no direction to intersect along */
  const long double t = ((mc.x - p.x) * ux + (mc.y - p.y) * uy) / len2;
  const long double fx = p.x + t * ux, fy = p.y + t * uy;
  const long double h2 = (fx - mc.x) * (fx - mc.x) + (fy - mc.y) * (fy - mc.y);
  if (h2 > r2) return 0;
  const long double k = h2 == r2 ? 0 : std::sqrt((r2 - h2) / len2);

  Hits hits{out};
  for (const long double sign : {1.0L, -1.0L}) {
    const GkSysPoint c = {roundUnit(fx + sign * k * ux), roundUnit(fy + sign * k * uy)};
    if (inSegmentBox(c, p, q) && GksPointOnArc(&c, arc)) hits.add(c);
  }
  return hits.finish(arc->start);
}

} // extern "C"
