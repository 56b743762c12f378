/* Overlay: snap rounding. Every vertex and every rounded crossing makes its
   pixel hot. A segment passing through the pixel of a crossing, or over a
   vertex, is cut at the centres of all the hot pixels it passes through;
   each vertex it is bent to then pulls in the other segments passing its
   pixel, and so on until nothing more moves. Segments near nothing that
   moves keep their shape, and are never looked at: the work starts from the
   crossings and contacts the pair walk found and spreads through the staged
   chains near them. */
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "ops/box_grid.h"
#include "ops/exact.h"
#include "ops/overlay_work.h"
#include "ops/point_util.h"

namespace gkops
{

namespace
{

GkSysEnvelope segmentBox(const GkSysPoint &a, const GkSysPoint &b)
{
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool boxHolds(const GkSysEnvelope &box, const GkSysPoint &p)
{
  return box.minx <= p.x && p.x <= box.maxx && box.miny <= p.y && p.y <= box.maxy;
}

bool boxMeets(const GkSysEnvelope &box, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY)
{
  return minX <= box.maxx && box.minx <= maxX && minY <= box.maxy && box.miny <= maxY;
}

/* A monotone chain's box is spanned by its two end points. */
bool chainMeets(const GkStagedChain &c, const GkSysEnvelope &box)
{
  const GkSysPoint &f = *c.firstPoint, &l = *c.lastPoint;
  return boxMeets(box, std::min(f.x, l.x), std::min(f.y, l.y), std::max(f.x, l.x),
                  std::max(f.y, l.y));
}

/* A cheap necessary test for passesPixel: the pixel's centre lies within
   half its diagonal of the line through a-b (0.71 leaves room for the
   rounding of doubles). */
bool nearLine(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h)
{
  const Wide dx = Wide{b.x} - a.x, dy = Wide{b.y} - a.y;
  const double cross = static_cast<double>(crossOf(dx, dy, Wide{h.x} - a.x, Wide{h.y} - a.y));
  const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  return std::fabs(cross) <= 0.71 * length;
}

bool passes(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h)
{
  return !samePoint(h, a) && !samePoint(h, b) && nearLine(a, b, h) && passesPixel(a, b, h);
}

struct PointHash {
  size_t operator()(const GkSysPoint &p) const
  {
    return std::hash<int64_t>()(p.x * 0x9E3779B97F4A7C15LL ^ p.y);
  }
};

struct PointEqual {
  bool operator()(const GkSysPoint &a, const GkSysPoint &b) const
  {
    return samePoint(a, b);
  }
};

/* The hot pixels near a place, found through the staged chains of both
   shapes and the crossing pixels sorted by x. A pixel passed by a segment
   has its centre inside the segment's box: both have grid corners. */
class HotPixels
{
public:
  HotPixels(const GkStagedShape (&staged)[2], const std::vector<CrossingPixel> &crossings)
      : staged_(staged), crossings_(crossings), grid_(blockBoxes())
  {
    std::sort(crossings_.begin(), crossings_.end(),
              [](const CrossingPixel &a, const CrossingPixel &b) {
                return pointLess(a.centre, b.centre);
              });
  }

  /* Calls f(shape, ring, point index) for every ring vertex in the box;
     a vertex where two chains meet comes twice. */
  template <class F> void forEachVertex(const GkSysEnvelope &box, F f) const
  {
    forEachChain(box, [&](int shape, int32_t ring, const GkStagedChain &c) {
      for (const GkSysPoint *p = c.firstPoint; p <= c.lastPoint; ++p)
        if (boxHolds(box, *p))
          f(shape, ring, static_cast<int32_t>(p - staged_[shape].shape->points));
    });
  }

  /* Calls f(crossing) for every crossing pixel centred in the box. */
  template <class F> void forEachCrossing(const GkSysEnvelope &box, F f) const
  {
    auto it = std::lower_bound(crossings_.begin(), crossings_.end(), box.minx,
                               [](const CrossingPixel &c, int64_t x) { return c.centre.x < x; });
    for (; it != crossings_.end() && it->centre.x <= box.maxx; ++it)
      if (boxHolds(box, it->centre))
        f(*it);
  }

  /* Calls f(centre) for the hot pixels in the box, some more than once. */
  template <class F> void forEachCentre(const GkSysEnvelope &box, F f) const
  {
    forEachVertex(
        box, [&](int shape, int32_t, int32_t point) { f(staged_[shape].shape->points[point]); });
    forEachCrossing(box, [&](const CrossingPixel &c) { f(c.centre); });
  }

  /* Calls f(shape, ring, point index of the segment's start) for every
     segment passing the pixel centred on h without ending there. */
  template <class F> void forEachSegmentThrough(const GkSysPoint &h, F f) const
  {
    const GkSysEnvelope box{h.x, h.y, h.x, h.y};
    forEachChain(box, [&](int shape, int32_t ring, const GkStagedChain &c) {
      for (const GkSysPoint *s = c.firstPoint; s != c.lastPoint; ++s)
        if (boxHolds(segmentBox(s[0], s[1]), h) && !samePoint(s[0], s[1]) && passes(s[0], s[1], h))
          f(shape, ring, static_cast<int32_t>(s - staged_[shape].shape->points));
    });
  }

private:
  struct BlockRef {
    int shape;
    int32_t ring;
    const GkStagedBlock *block;
  };

  std::vector<GkSysEnvelope> blockBoxes()
  {
    std::vector<GkSysEnvelope> boxes;
    for (int k = 0; k < 2; ++k) {
      const GkStagedShape &s = staged_[k];
      for (const GkStagedRing *r = s.rings; r != s.ringsEnd; ++r)
        for (const GkStagedBlock *b = r->blockBegin; b != r->blockEnd; ++b) {
          blocks_.push_back({k, static_cast<int32_t>(r - s.rings), b});
          boxes.push_back({b->minX, b->minY, b->maxX, b->maxY});
        }
    }
    return boxes;
  }

  template <class F> void forEachChain(const GkSysEnvelope &box, F f) const
  {
    std::vector<int32_t> ids;
    grid_.forEachNear(box, ids, [&](int32_t j) {
      const BlockRef &ref = blocks_[static_cast<size_t>(j)];
      const GkStagedBlock &b = *ref.block;
      if (!boxMeets(box, b.minX, b.minY, b.maxX, b.maxY))
        return;
      for (const GkStagedChain *c = b.chainBegin; c != b.chainEnd; ++c)
        if (chainMeets(*c, box))
          f(ref.shape, ref.ring, *c);
    });
  }

  const GkStagedShape (&staged_)[2];
  std::vector<CrossingPixel> crossings_;
  std::vector<BlockRef> blocks_;
  BoxGrid grid_;
};

/* A bent segment, the hot pixels it passes through and the centres near
   its line: the path it is bent to stays within half a pixel's diagonal of
   the line, so every centre on that path is among them. */
struct BentSegment {
  uint8_t shape;
  int32_t ring;
  int32_t point;
  std::vector<GkSysPoint> passes;
  std::vector<GkSysPoint> nearby;
};

/* The centres in order along a-b, with the pieces between them cut again
   where they run over another of the nearby centres. */
void orderAlong(const GkSysPoint &a, const GkSysPoint &b, const std::vector<GkSysPoint> &nearby,
                std::vector<GkSysPoint> &hits)
{
  std::sort(hits.begin(), hits.end(), [&](const GkSysPoint &p, const GkSysPoint &q) {
    const Wide dp = dotFrom(a, b, p), dq = dotFrom(a, b, q);
    return dp != dq ? dp < dq : pointLess(p, q);
  });
  hits.insert(hits.begin(), a);
  hits.push_back(b);
  for (size_t i = 0; i + 1 < hits.size();) {
    const GkSysPoint p = hits[i], q = hits[i + 1];
    const auto inner = std::find_if(nearby.begin(), nearby.end(), [&](const GkSysPoint &h) {
      return !samePoint(h, p) && !samePoint(h, q) && inSegmentBox(h, p, q) && onSegment(p, q, h);
    });
    if (inner != nearby.end())
      hits.insert(hits.begin() + static_cast<ptrdiff_t>(i) + 1, *inner);
    else
      ++i;
  }
}

} // namespace

void OverlayWork::snapToPixels()
{
  const HotPixels pixels(staged, crossingPixels);

  /* Pixels that move segments: crossings and vertices lying on a segment,
     then every pixel a bent segment passes. */
  std::unordered_set<GkSysPoint, PointHash, PointEqual> pulling;
  std::vector<GkSysPoint> queue;
  auto pull = [&](const GkSysPoint &p) {
    if (pulling.insert(p).second)
      queue.push_back(p);
  };
  for (const CrossingPixel &c : crossingPixels)
    pull(c.centre);
  for (const GkSysPoint &p : contactPixels)
    pull(p);

  std::vector<uint8_t> isBent[2];
  for (int k = 0; k < 2; ++k)
    isBent[k].assign(static_cast<size_t>(staged[k].shape->numPoints), 0);
  std::vector<BentSegment> bent;
  while (!queue.empty()) {
    const GkSysPoint h = queue.back();
    queue.pop_back();
    pixels.forEachSegmentThrough(h, [&](int k, int32_t ring, int32_t i) {
      uint8_t &mark = isBent[k][static_cast<size_t>(i)];
      if (mark)
        return;
      mark = 1;
      const GkSysPoint &a = points(k)[i], &b = points(k)[i + 1];
      BentSegment s{static_cast<uint8_t>(k), ring, i, {}, {}};
      pixels.forEachCentre(segmentBox(a, b), [&](const GkSysPoint &c) {
        if (!nearLine(a, b, c))
          return;
        s.nearby.push_back(c);
        if (!samePoint(c, a) && !samePoint(c, b) && passesPixel(a, b, c))
          s.passes.push_back(c);
      });
      for (std::vector<GkSysPoint> *list : {&s.passes, &s.nearby}) {
        std::sort(list->begin(), list->end(), pointLess);
        list->erase(std::unique(list->begin(), list->end(), samePoint), list->end());
      }
      for (const GkSysPoint &c : s.passes)
        pull(c);
      bent.push_back(std::move(s));
    });
  }

  std::sort(bent.begin(), bent.end(), [](const BentSegment &a, const BentSegment &b) {
    return a.shape != b.shape ? a.shape < b.shape : a.point < b.point;
  });
  for (BentSegment &s : bent) {
    std::vector<GkSysPoint> &hits = s.passes;
    orderAlong(points(s.shape)[s.point], points(s.shape)[s.point + 1], s.nearby, hits);
    const uint8_t own = s.shape == 0 ? kInA : kInB;
    for (size_t i = 1; i + 1 < hits.size(); ++i) {
      addSplit(s.shape, s.point, hits[i]);
      const GkSysEnvelope at{hits[i].x, hits[i].y, hits[i].x, hits[i].y};
      bool other = false;
      pixels.forEachCrossing(at,
                             [&](const CrossingPixel &c) { other = other || (c.shapes & ~own); });
      pixels.forEachVertex(at, [&](int shape, int32_t ring, int32_t point) {
        other = other || shape != s.shape;
        vertexMarks[shape][static_cast<size_t>(point)] |= kNode;
        touch(shape, ring, shape == s.shape);
      });
      touch(s.shape, s.ring, !other);
    }
  }
}

} // namespace gkops
