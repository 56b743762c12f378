/* Overlay: cutting the touched rings at their contacts into links, each
   stored as two darts. */
#include <algorithm>

#include "ops/overlay_work.h"
#include "ops/pcomp.h"
#include "ops/point_util.h"

namespace gkops
{

void OverlayWork::sortSplits()
{
  /* By segment; the splits of one segment were recorded in their order along it. */
  std::stable_sort(splits.begin(), splits.end(), [](const SplitRecord &a, const SplitRecord &b) {
    return a.shape != b.shape ? a.shape < b.shape : a.segment < b.segment;
  });
  for (int k = 0; k < 2; ++k)
    splitBegin[k].assign(vertexMarks[k].size(), -1);
  for (int32_t i = static_cast<int32_t>(splits.size()) - 1; i >= 0; --i)
    splitBegin[splits[i].shape][splits[i].segment] = i;
}

void OverlayWork::addDart(const GkSysPoint *from, const GkSysPoint *to, uint8_t left, uint8_t right)
{
  const GkSysPoint *key = pointLess(*from, *to) ? from + 1 : to - 1;
  darts.push_back({from, to, key, 0, 0, left, right, 0});
  darts.push_back({to, from, key, 0, 0, right, left, 0});
}

void OverlayWork::addRingLinks(int shape, int32_t ringIndex)
{
  const GkStagedRing &ring = staged[shape].rings[ringIndex];
  const RingMarks &rm = ringMarks[shape][ringIndex];
  const GkSysPoint *pts = points(shape);
  const int32_t first = pointIndex(shape, ring.firstPoint),
                last = pointIndex(shape, ring.lastPoint);
  const std::vector<uint8_t> &marks = vertexMarks[shape];
  const std::vector<int32_t> &splitAt = splitBegin[shape];

  int32_t v = first;
  while (v < last) {
    if (splitAt[v] >= 0) {
      /* The segment cut at its split points, in their order along it. */
      const size_t listStart = splitPoints.size();
      splitPoints.push_back(pts[v]);
      for (int32_t s = splitAt[v]; s < static_cast<int32_t>(splits.size()) &&
                                   splits[s].shape == shape && splits[s].segment == v;
           ++s) {
        if (s == splitAt[v] && samePoint(splits[s].point, pts[v]))
          continue;
        splitPoints.push_back(splits[s].point);
      }
      if (!samePoint(splitPoints.back(), pts[v + 1]))
        splitPoints.push_back(pts[v + 1]);
      for (size_t i = listStart; i + 1 < splitPoints.size(); ++i)
        addDart(&splitPoints[i], &splitPoints[i + 1], rm.label, 0);
      ++v;
      continue;
    }
    if (samePoint(pts[v], pts[v + 1])) {
      ++v;
      continue;
    }
    const uint8_t coincidence = marks[v] & kCoincidence;
    int32_t to = v + 1;
    while (to != last && marks[to] == coincidence && splitAt[to] < 0)
      ++to;

    /* A boundary shared with another ring is linked once, by A's ring. */
    bool linked = true;
    uint8_t left = rm.label, right = 0;
    if (coincidence == kSameWay) {
      linked = rm.label == kInA;
      left = kInBoth;
    } else if (coincidence == kOppositeWay) {
      linked = rm.label == kInA;
      left = kInA;
      right = kInB;
    }
    if (linked) {
      if (samePoint(pts[to], pts[v])) {
        /* A run round a whole ring without a node: split off its last segment. */
        if (to - v >= 3) {
          addDart(pts + v, pts + to - 1, left, right);
          addDart(pts + to - 1, pts + to, left, right);
        }
      } else {
        addDart(pts + v, pts + to, left, right);
      }
    }
    v = to;
  }
}

void OverlayWork::buildLinks()
{
  sortSplits();
  /* Darts point into the split points array: size it once, before filling. */
  size_t splitPointCount = 0;
  for (int k = 0; k < 2; ++k)
    for (size_t v = 0; v < splitBegin[k].size(); ++v)
      if (splitBegin[k][v] >= 0)
        splitPointCount += 2;
  splitPointCount += splits.size();
  splitPoints.reserve(splitPointCount);

  for (int k = 0; k < 2; ++k) {
    for (int32_t r = 0; r < static_cast<int32_t>(ringMarks[k].size()); ++r) {
      RingMarks &m = ringMarks[k][r];
      const bool dropped = mode == Mode::Union && m.covered;
      if (!m.touched) {
        if (!dropped)
          carryRing(k, r);
      } else if (!(dropped && m.selfOnly)) {
        addRingLinks(k, r);
        m.linked = true;
      }
    }
  }
}

} // namespace gkops
