/* Exact point location against staged lines and areas. */
#include "ops/point_locate.h"

#include <algorithm>

#include "ops/exact.h"
#include "ops/pcomp.h"
#include "ops/point_util.h"
#include "ops/shape_walk.h"
#include "shape/gks_shape.h"

namespace gkops
{

namespace
{

bool ringBoxHolds(const GkStagedRing &r, const GkSysPoint &p)
{
  return r.minX <= p.x && p.x <= r.maxX && r.minY <= p.y && p.y <= r.maxY;
}

bool blockBoxHolds(const GkStagedBlock &b, const GkSysPoint &p)
{
  return b.minX <= p.x && p.x <= b.maxX && b.minY <= p.y && p.y <= b.maxY;
}

/* Whether the ray from p toward decreasing x crosses the segment u-v
   (half-open in y, so a vertex on the ray counts once); p is not on it. */
bool rayCrosses(const GkSysPoint &p, const GkSysPoint &u, const GkSysPoint &v)
{
  const GkSysPoint &lo = u.y <= v.y ? u : v, &hi = u.y <= v.y ? v : u;
  if (!(lo.y <= p.y && p.y < hi.y))
    return false;
  return orient(lo, hi, p) < 0;
}

} // namespace

namespace
{

/* Whether the ray from the midpoint (doubled coordinates mx, my) toward
   decreasing x crosses the side s[0]-s[1] (half-open in y). */
bool rayCrossesSide(const GkSysPoint *s, Wide mx, Wide my)
{
  const GkSysPoint &lo = s[0].y <= s[1].y ? s[0] : s[1], &hi = s[0].y <= s[1].y ? s[1] : s[0];
  if (!(2 * Wide{lo.y} <= my && my < 2 * Wide{hi.y}))
    return false;
  /* Crossed when the midpoint lies right of the upward side lo -> hi. */
  return crossOf(Wide{hi.x} - lo.x, Wide{hi.y} - lo.y, mx - 2 * Wide{lo.x}, my - 2 * Wide{lo.y}) <
         0;
}

/* Flips `inside` for each side of the block that the ray crosses. */
void crossBlock(const GkStagedBlock &b, Wide mx, Wide my, bool &inside)
{
  if (my < 2 * Wide{b.minY} || my >= 2 * Wide{b.maxY} || 2 * Wide{b.minX} > mx)
    return;
  for (const GkStagedChain *c = b.chainBegin; c != b.chainEnd; ++c)
    for (const GkSysPoint *s = c->firstPoint; s != c->lastPoint; ++s)
      if (rayCrossesSide(s, mx, my))
        inside = !inside;
}

constexpr size_t kBandedBlocks = 32;

} // namespace

bool midpointInRing(const GkSysPoint &p, const GkSysPoint &q, const GkStagedRing &ring)
{
  /* In doubled coordinates the midpoint is p + q, a grid point. */
  const Wide mx = Wide{p.x} + q.x, my = Wide{p.y} + q.y;
  bool inside = false;
  for (const GkStagedBlock *b = ring.blockBegin; b != ring.blockEnd; ++b)
    crossBlock(*b, mx, my, inside);
  return inside;
}

bool midpointInPoints(const GkSysPoint &p, const GkSysPoint &q, const GkSysPoint *first,
                      const GkSysPoint *last)
{
  const Wide mx = Wide{p.x} + q.x, my = Wide{p.y} + q.y;
  bool inside = false;
  for (const GkSysPoint *s = first; s != last; ++s)
    if (rayCrossesSide(s, mx, my))
      inside = !inside;
  return inside;
}

RingParity::RingParity(const GkStagedRing &ring) : ring_(ring)
{
  const size_t blocks = static_cast<size_t>(ring.blockEnd - ring.blockBegin);
  if (blocks <= kBandedBlocks || ring.maxY <= ring.minY)
    return;
  bands_.resize(blocks / 4);
  for (const GkStagedBlock *b = ring.blockBegin; b != ring.blockEnd; ++b)
    for (size_t k = bandOf(b->minY), last = bandOf(b->maxY); k <= last; ++k)
      bands_[k].push_back(b);
}

size_t RingParity::bandOf(int64_t y) const
{
  const Wide offset = std::clamp<Wide>(Wide{y} - ring_.minY, 0, Wide{ring_.maxY} - ring_.minY);
  return static_cast<size_t>(offset * (bands_.size() - 1) / (Wide{ring_.maxY} - ring_.minY));
}

bool RingParity::midpointInside(const GkSysPoint &p, const GkSysPoint &q) const
{
  if (bands_.empty())
    return midpointInRing(p, q, ring_);
  const Wide mx = Wide{p.x} + q.x, my = Wide{p.y} + q.y;
  /* The band of the midpoint's y rounded down holds every block reaching it. */
  const Wide y = my >= 0 ? my / 2 : (my - 1) / 2;
  if (y < ring_.minY || y > ring_.maxY)
    return false;
  bool inside = false;
  for (const GkStagedBlock *b : bands_[bandOf(static_cast<int64_t>(y))])
    crossBlock(*b, mx, my, inside);
  return inside;
}

std::vector<GkSysPoint> lineBoundary(const GkShape &line)
{
  std::vector<GkSysPoint> ends;
  forEachPart(line, [&](int32_t begin, int32_t end) {
    ends.push_back(line.points[begin]);
    ends.push_back(line.points[end - 1]);
  });
  std::sort(ends.begin(), ends.end(), pointLess);
  std::vector<GkSysPoint> odd;
  for (size_t i = 0; i < ends.size();) {
    size_t j = i + 1;
    while (j < ends.size() && samePoint(ends[j], ends[i]))
      ++j;
    if ((j - i) % 2 == 1)
      odd.push_back(ends[i]);
    i = j;
  }
  return odd;
}

bool holdsPoint(const std::vector<GkSysPoint> &sorted, const GkSysPoint &p)
{
  return std::binary_search(sorted.begin(), sorted.end(), p, pointLess);
}

PointLocator::PointLocator(const GkStagedShape &staged)
    : staged_(staged), area_(GksIsAreaKind(staged.shape->kind) != 0)
{
  if (!area_)
    boundary_ = lineBoundary(*staged.shape);
}

MatrixPart PointLocator::locate(const GkSysPoint &p, bool *atVertex) const
{
  return area_ ? locateInArea(p, atVertex) : locateOnLine(p, atVertex);
}

MatrixPart PointLocator::locateInArea(const GkSysPoint &p, bool *atVertex) const
{
  bool inside = false;
  for (const GkStagedRing *r = staged_.rings; r != staged_.ringsEnd; ++r) {
    if (!ringBoxHolds(*r, p))
      continue;
    for (const GkStagedBlock *b = r->blockBegin; b != r->blockEnd; ++b) {
      if (p.y < b->minY || p.y > b->maxY || b->minX > p.x)
        continue;
      for (const GkStagedChain *c = b->chainBegin; c != b->chainEnd; ++c) {
        const GkSysPoint &f = *c->firstPoint, &l = *c->lastPoint;
        const int64_t minY = std::min(f.y, l.y), maxY = std::max(f.y, l.y);
        if (p.y < minY || p.y > maxY || std::min(f.x, l.x) > p.x)
          continue;
        if (std::max(f.x, l.x) < p.x) {
          /* Wholly to the left and monotone: crossed once when p.y is in its half-open range. */
          if (minY <= p.y && p.y < maxY)
            inside = !inside;
          continue;
        }
        for (const GkSysPoint *s = c->firstPoint; s != c->lastPoint; ++s) {
          if (!onSegment(s[0], s[1], p)) {
            if (rayCrosses(p, s[0], s[1]))
              inside = !inside;
            continue;
          }
          if (atVertex != nullptr)
            *atVertex = samePoint(p, s[0]) || samePoint(p, s[1]);
          return kB;
        }
      }
    }
  }
  return inside ? kI : kE;
}

MatrixPart PointLocator::locateOnLine(const GkSysPoint &p, bool *atVertex) const
{
  for (const GkStagedRing *r = staged_.rings; r != staged_.ringsEnd; ++r) {
    if (!ringBoxHolds(*r, p))
      continue;
    for (const GkStagedBlock *b = r->blockBegin; b != r->blockEnd; ++b) {
      if (!blockBoxHolds(*b, p))
        continue;
      for (const GkStagedChain *c = b->chainBegin; c != b->chainEnd; ++c) {
        const GkSysPoint ends[2] = {*c->firstPoint, *c->lastPoint};
        if (!inSegmentBox(p, ends[0], ends[1]))
          continue;
        for (const GkSysPoint *s = c->firstPoint; s != c->lastPoint; ++s) {
          if (!onSegment(s[0], s[1], p))
            continue;
          if (atVertex != nullptr)
            *atVertex = samePoint(p, s[0]) || samePoint(p, s[1]);
          return holdsPoint(boundary_, p) ? kB : kI;
        }
      }
    }
  }
  return kE;
}

} // namespace gkops
