/* Segment contacts of two staged shapes and the classes of the pieces
   between them, in exact arithmetic. */
#include "ops/relate_pieces.h"

#include <algorithm>

#include "ops/point_util.h"
#include "ops/srchtest.h"
#include "shape/gks_shape.h"

namespace gkops
{

namespace
{

Direction directionOf(const GkSysPoint &from, const GkSysPoint &to)
{
  return {to.x - from.x, to.y - from.y};
}

Direction reversed(const Direction &d)
{
  return {-d.dx, -d.dy};
}

/* The crossing of a-b with c-d as a fraction along a-b (the segments are
   not parallel). */
Fraction crossingAlong(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c,
                       const GkSysPoint &d)
{
  const Wide ex = Wide{d.x} - c.x, ey = Wide{d.y} - c.y;
  Wide num = crossOf(Wide{c.x} - a.x, Wide{c.y} - a.y, ex, ey);
  Wide den = crossOf(Wide{b.x} - a.x, Wide{b.y} - a.y, ex, ey);
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return {num, den};
}

/* Whether a point of the sorted list lies on both segments a-b and c-d:
   where two segments cross inside both, a path end of a line elsewhere may
   lie at the crossing. */
bool listedPointOnBoth(const std::vector<GkSysPoint> &sorted, const GkSysPoint &a,
                       const GkSysPoint &b, const GkSysPoint &c, const GkSysPoint &d)
{
  const int64_t lowX = std::max(std::min(a.x, b.x), std::min(c.x, d.x));
  const int64_t highX = std::min(std::max(a.x, b.x), std::max(c.x, d.x));
  auto it = std::lower_bound(sorted.begin(), sorted.end(), lowX,
                             [](const GkSysPoint &p, int64_t x) { return p.x < x; });
  for (; it != sorted.end() && it->x <= highX; ++it)
    if (onSegment(a, b, *it) && onSegment(c, d, *it))
      return true;
  return false;
}

bool atStart(const Fraction &f)
{
  return f.num == 0;
}
bool atEnd(const Fraction &f)
{
  return f.num == f.den;
}

/* Whether the crossing at `at` along a-b lies inside c-d, a segment of the
   other shape on the same line that overlaps a-b. */
bool crossingInsideCollinear(const GkSysPoint &a, const GkSysPoint &b, const Fraction &at,
                             const GkSysPoint &c, const GkSysPoint &d)
{
  if (signOf(orient(a, b, c)) != 0 || signOf(orient(a, b, d)) != 0)
    return false;
  const Wide len = dotFrom(a, b, b);
  const Fraction fc{dotFrom(a, b, c), len}, fd{dotFrom(a, b, d), len};
  return compareFractions(fc, at) * compareFractions(fd, at) < 0;
}

} // namespace

SegmentContacts::SegmentContacts(const GkStagedShape &first, const GkStagedShape &second)
{
  staged_[0] = &first;
  staged_[1] = &second;
  for (int k = 0; k < 2; ++k) {
    points_[k] = staged_[k]->shape->points;
    area_[k] = GksIsAreaKind(staged_[k]->shape->kind) != 0;
  }
}

int32_t SegmentContacts::onSegmentPair(GkCompareHit *hit)
{
  auto &self = *static_cast<SegmentContacts *>(hit->userData);
  self.pair(static_cast<int32_t>(hit->segmentA - self.points_[0]),
            static_cast<int32_t>(hit->segmentB - self.points_[1]));
  return 0;
}

void SegmentContacts::addLattice(int k, int32_t segment, int32_t other, const GkSysPoint &p)
{
  const GkSysPoint &a = points_[k][segment], &b = points_[k][segment + 1];
  events_[k].push_back({segment, other, {dotFrom(a, b, p), dotFrom(a, b, b)}, p, true});
}

void SegmentContacts::pair(int32_t s, int32_t t)
{
  const GkSysPoint &a = points_[0][s], &b = points_[0][s + 1];
  const GkSysPoint &c = points_[1][t], &d = points_[1][t + 1];
  if (samePoint(a, b) || samePoint(c, d))
    return;
  auto lattice = [&](const GkSysPoint &p) {
    addLattice(0, s, t, p);
    addLattice(1, t, s, p);
  };
  const bool sharedVertex =
      samePoint(a, c) || samePoint(a, d) || samePoint(b, c) || samePoint(b, d);
  const int o1 = signOf(orient(a, b, c)), o2 = signOf(orient(a, b, d));
  if (o1 == 0 && o2 == 0) {
    /* Collinear: positions along a-b, a at 0 and b at len. */
    const Wide len = dotFrom(a, b, b), uc = dotFrom(a, b, c), ud = dotFrom(a, b, d);
    const Wide lo = std::max<Wide>(0, std::min(uc, ud)), hi = std::min(len, std::max(uc, ud));
    if (lo > hi)
      return;
    auto pointAt = [&](Wide u) -> const GkSysPoint & {
      return u == 0 ? a : u == len ? b : u == uc ? c : d;
    };
    if (lo == hi) {
      word_ |= GK_REL_COMMON_POINT;
      lattice(pointAt(lo));
      return;
    }
    lattice(pointAt(lo));
    lattice(pointAt(hi));
    if (samePoint(a, c) && samePoint(b, d)) {
      word_ |= GK_REL_COMMON_POINT | GK_REL_SAME_SEGMENT;
    } else if (samePoint(a, d) && samePoint(b, c)) {
      word_ |= GK_REL_COMMON_POINT | GK_REL_OPPOSITE_SEGMENT;
    } else {
      word_ |= GK_REL_TOUCH_INSIDE | GK_REL_OVERLAP | (sharedVertex ? GK_REL_COMMON_POINT : 0);
    }
    return;
  }
  const int o3 = signOf(orient(c, d, a)), o4 = signOf(orient(c, d, b));
  if (o1 * o2 > 0 || o3 * o4 > 0)
    return;
  const GkSysPoint *p = o1 == 0 ? &c : o2 == 0 ? &d : o3 == 0 ? &a : o4 == 0 ? &b : nullptr;
  if (p != nullptr) {
    word_ |= sharedVertex ? GK_REL_COMMON_POINT : GK_REL_TOUCH_INSIDE;
    lattice(*p);
    return;
  }
  word_ |= GK_REL_CROSS;
  events_[0].push_back({s, t, crossingAlong(a, b, c, d), {0, 0}, false});
  events_[1].push_back({t, s, crossingAlong(c, d, a, b), {0, 0}, false});
}

void SegmentContacts::sortEvents(int k)
{
  std::sort(events_[k].begin(), events_[k].end(), [](const Event &x, const Event &y) {
    if (x.segment != y.segment)
      return x.segment < y.segment;
    return compareFractions(x.at, y.at) < 0;
  });
}

/* The other shape's boundary directions leaving the event point: from every
   segment of the other through a lattice point, else from the segments
   crossed there and those running along this segment across it. */
void SegmentContacts::raysAt(int k, const Event *segmentBegin, const Event *segmentEnd,
                             const Event *groupBegin, const Event *groupEnd,
                             std::vector<Ray> &rays) const
{
  const int o = 1 - k;
  rays.clear();
  const Event *latticeEvent = nullptr;
  for (const Event *e = groupBegin; e != groupEnd && latticeEvent == nullptr; ++e)
    if (e->lattice)
      latticeEvent = e;
  std::vector<int32_t> others;
  const GkSysPoint &a = points_[k][groupBegin->segment], &b = points_[k][groupBegin->segment + 1];
  for (const Event *e = segmentBegin; e != segmentEnd; ++e) {
    const bool crossedHere = e >= groupBegin && e < groupEnd;
    if (latticeEvent != nullptr || crossedHere ||
        crossingInsideCollinear(a, b, groupBegin->at, points_[o][e->other],
                                points_[o][e->other + 1]))
      others.push_back(e->other);
  }
  std::sort(others.begin(), others.end());
  others.erase(std::unique(others.begin(), others.end()), others.end());
  for (int32_t t : others) {
    const GkSysPoint &c = points_[o][t], &d = points_[o][t + 1];
    if (latticeEvent != nullptr) {
      const GkSysPoint &p = latticeEvent->point;
      if (samePoint(p, c)) {
        rays.push_back({directionOf(c, d), 1});
        continue;
      }
      if (samePoint(p, d)) {
        rays.push_back({directionOf(d, c), -1});
        continue;
      }
      if (!onSegment(c, d, p))
        continue;
    }
    rays.push_back({directionOf(c, d), 1});
    rays.push_back({directionOf(d, c), -1});
  }
}

/* The class of the piece leaving the event point in direction v (the
   segment's own direction when `forward`). Round an area's boundary point,
   the winding of its boundary rises by one across a ray the interior
   follows counter-clockwise and falls by one across the others; the
   smallest winding there is that of the exterior. */
uint8_t SegmentContacts::classOf(int k, const std::vector<Ray> &rays, const Direction &v,
                                 bool forward) const
{
  bool along = false;
  for (const Ray &r : rays)
    along = along || sameDirection(r.dir, v);
  if (!area_[1 - k])
    return along ? kPieceOn : kPieceOut;
  std::vector<Ray> sorted = rays;
  std::sort(sorted.begin(), sorted.end(),
            [](const Ray &x, const Ray &y) { return compareAngles(x.dir, y.dir) < 0; });
  int sum = 0, lowest = 0, left = 0, right = 0;
  for (const Ray &r : sorted) {
    const int order = compareAngles(r.dir, v);
    sum += r.turn;
    lowest = std::min(lowest, sum);
    if (order <= 0)
      left += r.turn;
    if (order < 0)
      right += r.turn;
  }
  const bool leftIn = left - lowest > 0, rightIn = right - lowest > 0;
  if (leftIn == rightIn)
    return leftIn ? kPieceIn : kPieceOut;
  if (!area_[k])
    return kPieceOn;
  /* An area's interior lies left of its own segments. */
  return (forward ? leftIn : rightIn) ? kPieceOnSame : kPieceOnOpposite;
}

uint8_t SegmentContacts::classifyPath(int k, int32_t first, int32_t last, const PointLocator &own,
                                      const PointLocator &other, size_t &cursor,
                                      ContactParts &parts)
{
  const std::vector<Event> &events = events_[k];
  const bool otherArea = area_[1 - k];
  std::vector<Ray> rays;
  uint8_t classes = 0, carry = 0;
  bool known = false, deferred = false;
  for (int32_t i = first; i < last; ++i) {
    const GkSysPoint &a = points_[k][i], &b = points_[k][i + 1];
    while (cursor < events.size() && events[cursor].segment < i)
      ++cursor;
    const Event *begin = events.data() + cursor;
    while (cursor < events.size() && events[cursor].segment == i)
      ++cursor;
    const Event *end = events.data() + cursor;
    if (samePoint(a, b))
      continue;
    if (begin == end) {
      if (known)
        classes |= carry;
      else
        deferred = true;
      continue;
    }
    const Direction forward = directionOf(a, b);
    for (const Event *g = begin; g != end;) {
      const Event *groupEnd = g + 1;
      while (groupEnd != end && compareFractions(groupEnd->at, g->at) == 0)
        ++groupEnd;
      raysAt(k, begin, end, g, groupEnd, rays);
      const GkSysPoint *p = nullptr;
      for (const Event *e = g; e != groupEnd && p == nullptr; ++e)
        if (e->lattice)
          p = &e->point;
      /* A crossing lies on no vertex of the other shape, but may lie on a
         path end of this one that another of its segments brings there. */
      const GkSysPoint &c = points_[1 - k][g->other], &d = points_[1 - k][g->other + 1];
      const bool ownEnd = p != nullptr ? holdsPoint(own.boundary(), *p)
                                       : listedPointOnBoth(own.boundary(), a, b, c, d);
      const int ownPart = area_[k] || ownEnd ? kB : kI;
      const int otherPart =
          otherArea || (p != nullptr && holdsPoint(other.boundary(), *p)) ? kB : kI;
      parts.met[ownPart][otherPart] = true;
      if (g == begin && !atStart(g->at)) {
        /* The piece from the segment's start, and any stretch before it. */
        const uint8_t before = classOf(k, rays, reversed(forward), false);
        classes |= before;
        known = true;
      }
      if (!atEnd(g->at)) {
        carry = classOf(k, rays, forward, true);
        classes |= carry;
        known = true;
      }
      g = groupEnd;
    }
  }
  if (!known && !deferred)
    return classes;
  if (!known) {
    const MatrixPart part = other.locate(points_[k][first]);
    classes |= part == kI ? kPieceIn : part == kE ? kPieceOut : kPieceOn;
  }
  return classes;
}

uint8_t SegmentContacts::classify(int k, const PointLocator &own, const PointLocator &other,
                                  ContactParts &parts)
{
  sortEvents(k);
  uint8_t classes = 0;
  size_t cursor = 0;
  for (const GkStagedRing *r = staged_[k]->rings; r != staged_[k]->ringsEnd; ++r)
    classes |=
        classifyPath(k, static_cast<int32_t>(r->firstPoint - points_[k]),
                     static_cast<int32_t>(r->lastPoint - points_[k]), own, other, cursor, parts);
  return classes;
}

} // namespace gkops
