/* Rings of an area shape cut into monotone chains and blocks of chains, each
   with its box, for finding the segment pairs of two areas whose boxes meet
   and for point-in-area tests. */
#ifndef GK_OPS_RING_INDEX_H
#define GK_OPS_RING_INDEX_H

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gk_types.h"

namespace gkops {

inline bool boxesMeet(const GkSysEnvelope &a, const GkSysEnvelope &b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

inline bool boxHolds(const GkSysEnvelope &outer, const GkSysEnvelope &inner) {
  return outer.minx <= inner.minx && outer.miny <= inner.miny && outer.maxx >= inner.maxx && outer.maxy >= inner.maxy;
}

inline bool boxHoldsPoint(const GkSysEnvelope &box, const GkSysPoint &p) {
  return box.minx <= p.x && p.x <= box.maxx && box.miny <= p.y && p.y <= box.maxy;
}

inline GkSysEnvelope segmentBox(const GkSysPoint &a, const GkSysPoint &b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

inline void widenBox(GkSysEnvelope &box, const GkSysEnvelope &other) {
  box.minx = std::min(box.minx, other.minx);
  box.miny = std::min(box.miny, other.miny);
  box.maxx = std::max(box.maxx, other.maxx);
  box.maxy = std::max(box.maxy, other.maxy);
}

struct IndexedRing {
  int32_t first = 0; /* index of the first point; `last` repeats it */
  int32_t last = 0;
  double area = 0.0;
  GkSysEnvelope box{};
  uint16_t part = 0;
  int32_t blockBegin = 0, blockEnd = 0;
};

/* A run of segments of one direction class: monotone in x and in y. */
struct Chain {
  int32_t first = 0, last = 0; /* point indexes, first < last */
  int32_t ring = 0;
  bool xFalls = false; /* x does not rise along the chain */
  GkSysEnvelope box{};
};

struct ChainBlock {
  int32_t chainBegin = 0, chainEnd = 0;
  GkSysEnvelope box{};
};

/* Appends the chains of the closed ring pts[first..last], tagged with
   `ring`, and blocks of up to 30 of them. */
void appendRingChains(const GkSysPoint *pts, int32_t first, int32_t last, int32_t ring, std::vector<Chain> &chains,
                      std::vector<ChainBlock> &blocks);

/* Parity test of a point against the chains of blocks [blockBegin, blockEnd):
   inside an odd number of crossings of the ray towards decreasing x. */
bool chainsEnclose(const GkSysPoint *pts, const std::vector<Chain> &chains, const std::vector<ChainBlock> &blocks,
                   int32_t blockBegin, int32_t blockEnd, const GkSysPoint &p);

class RingIndex {
public:
  /* Indexes the rings of an area shape; GK_INTEGRITY_ERROR for a ring that
     does not close or whose orientation is wrong (outer rings counter-
     clockwise, holes clockwise). */
  GK_ERROR_CODE build(const GkShape &area);

  /* 1 when the point lies inside an odd number of rings (boundary unreliable). */
  bool containsPoint(const GkSysPoint &p) const;
  bool ringContainsPoint(int32_t ring, const GkSysPoint &p) const;

  const GkShape *shape = nullptr;
  std::vector<IndexedRing> rings;
  std::vector<Chain> chains;
  std::vector<ChainBlock> blocks;

private:
  void addChains(int32_t ring);
};

/* A segment given by the index of its first point in its shape. */
struct SegmentRef {
  int32_t point;
  int32_t ring;
};

/* Calls f(SegmentRef s, SegmentRef t) for the pairs of segments of two chains
   whose boxes meet; both chains are monotone in x, so one sweep finds them. */
template <class F> void forEachChainPair(const GkSysPoint *pa, const Chain &ca, const GkSysPoint *pb, const Chain &cb, F &f) {
  /* Segment k of a chain in rising x order. */
  auto segAt = [](const Chain &c, int32_t k) { return c.xFalls ? c.last - 1 - k : c.first + k; };
  const int32_t na = ca.last - ca.first, nb = cb.last - cb.first;
  int32_t j0 = 0;
  for (int32_t i = 0; i < na; ++i) {
    const int32_t sa = segAt(ca, i);
    const GkSysEnvelope boxA = segmentBox(pa[sa], pa[sa + 1]);
    while (j0 < nb) {
      const int32_t sb = segAt(cb, j0);
      if (std::max(pb[sb].x, pb[sb + 1].x) >= boxA.minx) break;
      ++j0;
    }
    for (int32_t j = j0; j < nb; ++j) {
      const int32_t sb = segAt(cb, j);
      const GkSysEnvelope boxB = segmentBox(pb[sb], pb[sb + 1]);
      if (boxB.minx > boxA.maxx) break;
      if (boxesMeet(boxA, boxB)) f(SegmentRef{sa, ca.ring}, SegmentRef{sb, cb.ring});
    }
  }
}

/* Every pair of segments, one of `a` and one of `b`, whose boxes meet. */
template <class F> void forEachSegmentPair(const RingIndex &a, const RingIndex &b, F f) {
  for (const IndexedRing &ra : a.rings) {
    for (const IndexedRing &rb : b.rings) {
      if (!boxesMeet(ra.box, rb.box)) continue;
      for (int32_t ba = ra.blockBegin; ba < ra.blockEnd; ++ba) {
        for (int32_t bb = rb.blockBegin; bb < rb.blockEnd; ++bb) {
          if (!boxesMeet(a.blocks[ba].box, b.blocks[bb].box)) continue;
          for (int32_t ca = a.blocks[ba].chainBegin; ca < a.blocks[ba].chainEnd; ++ca) {
            for (int32_t cb = b.blocks[bb].chainBegin; cb < b.blocks[bb].chainEnd; ++cb) {
              if (boxesMeet(a.chains[ca].box, b.chains[cb].box))
                forEachChainPair(a.shape->points, a.chains[ca], b.shape->points, b.chains[cb], f);
            }
          }
        }
      }
    }
  }
}

/* Every unordered pair of segments of one shape from two different chains
   whose boxes meet, each pair once. */
template <class F> void forEachSelfPair(const RingIndex &a, F f) {
  const GkSysPoint *pts = a.shape->points;
  const int32_t blockCount = static_cast<int32_t>(a.blocks.size());
  for (int32_t b1 = 0; b1 < blockCount; ++b1) {
    for (int32_t b2 = b1; b2 < blockCount; ++b2) {
      if (!boxesMeet(a.blocks[b1].box, a.blocks[b2].box)) continue;
      for (int32_t c1 = a.blocks[b1].chainBegin; c1 < a.blocks[b1].chainEnd; ++c1) {
        const int32_t c2Begin = b1 == b2 ? c1 + 1 : a.blocks[b2].chainBegin;
        for (int32_t c2 = c2Begin; c2 < a.blocks[b2].chainEnd; ++c2) {
          if (boxesMeet(a.chains[c1].box, a.chains[c2].box)) forEachChainPair(pts, a.chains[c1], pts, a.chains[c2], f);
        }
      }
    }
  }
}

} // namespace gkops

#endif
