/* Overlay: snap rounding. Every vertex and every rounded crossing makes its
   pixel hot. A segment passing through the pixel of a crossing, or over a
   vertex, is cut at the centres of all the hot pixels it passes through;
   each vertex it is bent to then pulls in the other segments passing its
   pixel, and so on until nothing more moves. Segments near nothing that
   moves keep their shape. */
#include <algorithm>

#include "ops/exact.h"
#include "ops/overlay_work.h"
#include "ops/pcomp.h"
#include "ops/point_util.h"

namespace gkops
{

namespace
{

bool sourceLess(const PixelSource &a, const PixelSource &b)
{
  return pointLess(a.centre, b.centre);
}

GkSysEnvelope segmentBox(const GkSysPoint &a, const GkSysPoint &b, int64_t margin)
{
  return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
          std::max(a.y, b.y) + margin};
}

/* A segment and the hot pixels it passes through (a range of `passes`). */
struct PassingSegment {
  uint8_t shape;
  int32_t ring;
  int32_t point;
  uint32_t begin, end;
  bool bent;
};

} // namespace

/* The centres in order along a-b, with the pieces between them cut again
   where they run over another centre. */
static void orderAlong(const GkSysPoint &a, const GkSysPoint &b, const PixelIndex &index,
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
    int32_t inner = -1;
    index.forEachInBox(segmentBox(p, q, 0), [&](int32_t id) {
      const GkSysPoint &h = index.centre(id);
      if (inner < 0 && !samePoint(h, p) && !samePoint(h, q) && onSegment(p, q, h))
        inner = id;
    });
    if (inner >= 0)
      hits.insert(hits.begin() + static_cast<ptrdiff_t>(i) + 1, index.centre(inner));
    else
      ++i;
  }
}

void OverlayWork::snapToPixels()
{
  std::vector<PixelSource> sources;
  std::vector<GkSysPoint> centres;
  for (int k = 0; k < 2; ++k) {
    const uint8_t own = k == 0 ? kInA : kInB;
    for (int32_t r = 0; r < ringCount(k); ++r) {
      const GkStagedRing &ring = staged[k].rings[r];
      for (int32_t i = pointIndex(k, ring.firstPoint); i <= pointIndex(k, ring.lastPoint); ++i) {
        sources.push_back({points(k)[i], own, static_cast<uint8_t>(k), r, i});
        centres.push_back(points(k)[i]);
      }
    }
  }
  for (const CrossingPixel &c : crossingPixels) {
    sources.push_back({c.centre, c.shapes, 0, 0, -1});
    centres.push_back(c.centre);
  }
  std::sort(sources.begin(), sources.end(), sourceLess);
  const PixelIndex index(std::move(centres));
  /* The sources of pixel id are sources[sourceBegin[id]] up to sourceBegin[id + 1]. */
  std::vector<size_t> sourceBegin(static_cast<size_t>(index.size()) + 1, sources.size());
  for (size_t i = sources.size(); i-- > 0;)
    sourceBegin[static_cast<size_t>(index.idOf(sources[i].centre))] = i;
  for (size_t id = sourceBegin.size() - 1; id-- > 0;)
    sourceBegin[id] = std::min(sourceBegin[id], sourceBegin[id + 1]);

  /* Pixels that move segments: crossings, and vertices lying on a segment. */
  std::vector<uint8_t> pulls(static_cast<size_t>(index.size()), 0);
  for (const CrossingPixel &c : crossingPixels)
    pulls[static_cast<size_t>(index.idOf(c.centre))] = 1;
  std::vector<PassingSegment> passing;
  std::vector<int32_t> passes;
  for (int k = 0; k < 2; ++k) {
    for (int32_t r = 0; r < ringCount(k); ++r) {
      const GkStagedRing &ring = staged[k].rings[r];
      for (int32_t i = pointIndex(k, ring.firstPoint); i < pointIndex(k, ring.lastPoint); ++i) {
        const GkSysPoint &a = points(k)[i], &b = points(k)[i + 1];
        if (samePoint(a, b))
          continue;
        const uint32_t begin = static_cast<uint32_t>(passes.size());
        index.forEachInBox(segmentBox(a, b, 1), [&](int32_t id) {
          const GkSysPoint &h = index.centre(id);
          if (samePoint(h, a) || samePoint(h, b) || !passesPixel(a, b, h))
            return;
          passes.push_back(id);
          if (onSegment(a, b, h))
            pulls[static_cast<size_t>(id)] = 1;
        });
        if (passes.size() > begin)
          passing.push_back(
              {static_cast<uint8_t>(k), r, i, begin, static_cast<uint32_t>(passes.size()), false});
      }
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (PassingSegment &s : passing) {
      if (s.bent)
        continue;
      for (uint32_t j = s.begin; j < s.end && !s.bent; ++j)
        s.bent = pulls[static_cast<size_t>(passes[j])] != 0;
      if (!s.bent)
        continue;
      for (uint32_t j = s.begin; j < s.end; ++j) {
        uint8_t &pull = pulls[static_cast<size_t>(passes[j])];
        changed = changed || pull == 0;
        pull = 1;
      }
    }
  }

  std::vector<GkSysPoint> hits;
  for (const PassingSegment &s : passing) {
    if (!s.bent)
      continue;
    hits.clear();
    for (uint32_t j = s.begin; j < s.end; ++j)
      hits.push_back(index.centre(passes[j]));
    orderAlong(points(s.shape)[s.point], points(s.shape)[s.point + 1], index, hits);
    const uint8_t own = s.shape == 0 ? kInA : kInB;
    for (size_t i = 1; i + 1 < hits.size(); ++i) {
      addSplit(s.shape, s.point, hits[i]);
      const size_t id = static_cast<size_t>(index.idOf(hits[i]));
      bool other = false;
      for (size_t j = sourceBegin[id]; j < sourceBegin[id + 1]; ++j) {
        const PixelSource &src = sources[j];
        other = other || (src.shapes & ~own) != 0;
        if (src.point < 0)
          continue;
        vertexMarks[src.shape][static_cast<size_t>(src.point)] |= kNode;
        touch(src.shape, src.ring, src.shape == s.shape);
      }
      touch(s.shape, s.ring, !other);
    }
  }
}

} // namespace gkops
