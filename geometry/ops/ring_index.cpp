/* Ring, chain and block records of an area shape. */
#include "ops/ring_index.h"

#include "ops/gmath.h"
#include "ops/point_util.h"
#include "ops/shape_walk.h"

namespace gkops {

namespace {

constexpr int32_t kChainsPerBlock = 30;

} // namespace

GK_ERROR_CODE RingIndex::build(const GkShape &area) {
  shape = &area;
  rings.clear();
  chains.clear();
  blocks.clear();
  const GkSysPoint *pts = area.points;
  bool valid = true;
  uint16_t part = 0;
  forEachPart(area, [&](int32_t begin, int32_t end) {
    if (!valid || end - begin < 2) return;
    bool outer = true;
    valid = forEachRing(pts, begin, end, inclusionsAreRings(area), [&](int32_t first, int32_t last) {
      IndexedRing ring;
      ring.first = first;
      ring.last = last;
      ring.part = part;
      ring.area = GksShellArea(pts + first, pts + last);
      if (outer ? !(ring.area > 0) : !(ring.area < 0)) valid = false;
      outer = false;
      ring.box = {pts[first].x, pts[first].y, pts[first].x, pts[first].y};
      for (int32_t i = first + 1; i <= last; ++i) widenBox(ring.box, segmentBox(pts[i], pts[i]));
      rings.push_back(ring);
      addChains(static_cast<int32_t>(rings.size()) - 1);
    }) && valid;
    ++part;
  });
  return valid ? GK_SUCCESS : GK_INTEGRITY_ERROR;
}

void appendRingChains(const GkSysPoint *pts, int32_t first, int32_t last, int32_t ring, std::vector<Chain> &chains,
                      std::vector<ChainBlock> &blocks) {
  const int32_t firstChain = static_cast<int32_t>(chains.size());
  int32_t start = first;
  while (start < last) {
    const int cls = directionClass(pts[start], pts[start + 1]);
    int32_t end = start + 1;
    while (end < last && directionClass(pts[end], pts[end + 1]) == cls) ++end;
    if (cls != 4) { /* runs of repeated points have no extent to meet */
      Chain chain;
      chain.first = start;
      chain.last = end;
      chain.ring = ring;
      chain.xFalls = cls == 1 || cls == 2;
      chain.box = segmentBox(pts[start], pts[end]);
      chains.push_back(chain);
    }
    start = end;
  }
  for (int32_t c = firstChain; c < static_cast<int32_t>(chains.size()); c += kChainsPerBlock) {
    ChainBlock block;
    block.chainBegin = c;
    block.chainEnd = std::min<int32_t>(c + kChainsPerBlock, static_cast<int32_t>(chains.size()));
    block.box = chains[c].box;
    for (int32_t k = c + 1; k < block.chainEnd; ++k) widenBox(block.box, chains[k].box);
    blocks.push_back(block);
  }
}

bool chainsEnclose(const GkSysPoint *pts, const std::vector<Chain> &chains, const std::vector<ChainBlock> &blocks,
                   int32_t blockBegin, int32_t blockEnd, const GkSysPoint &p) {
  /* Parity of the crossings of the ray towards decreasing x, chain by
   chain; y ranges are half-open (lower end included). */
  bool inside = false;
  for (int32_t b = blockBegin; b < blockEnd; ++b) {
    const ChainBlock &block = blocks[b];
    if (p.y < block.box.miny || p.y >= block.box.maxy || block.box.minx > p.x) continue;
    for (int32_t c = block.chainBegin; c < block.chainEnd; ++c) {
      const Chain &chain = chains[c];
      if (p.y < chain.box.miny || p.y >= chain.box.maxy || chain.box.minx > p.x) continue;
      if (chain.box.maxx <= p.x) {
        inside = !inside;
        continue;
      }
      /* The one segment of this y-monotone chain that spans p.y. */
      for (int32_t i = chain.first; i < chain.last; ++i) {
        const GkSysPoint &lo = pts[i].y < pts[i + 1].y ? pts[i] : pts[i + 1];
        const GkSysPoint &hi = pts[i].y < pts[i + 1].y ? pts[i + 1] : pts[i];
        if (lo.y == hi.y || p.y < lo.y || p.y >= hi.y) continue;
        const __int128 side = static_cast<__int128>(hi.x - lo.x) * (p.y - lo.y) - static_cast<__int128>(hi.y - lo.y) * (p.x - lo.x);
        if (side <= 0) inside = !inside;
        break;
      }
    }
  }
  return inside;
}

void RingIndex::addChains(int32_t ringIndex) {
  IndexedRing &ring = rings[ringIndex];
  ring.blockBegin = static_cast<int32_t>(blocks.size());
  appendRingChains(shape->points, ring.first, ring.last, ringIndex, chains, blocks);
  ring.blockEnd = static_cast<int32_t>(blocks.size());
}

bool RingIndex::ringContainsPoint(int32_t ringIndex, const GkSysPoint &p) const {
  const IndexedRing &ring = rings[ringIndex];
  return boxHoldsPoint(ring.box, p) && chainsEnclose(shape->points, chains, blocks, ring.blockBegin, ring.blockEnd, p);
}

bool RingIndex::containsPoint(const GkSysPoint &p) const {
  bool inside = false;
  for (int32_t r = 0; r < static_cast<int32_t>(rings.size()); ++r)
    if (ringContainsPoint(r, p)) inside = !inside;
  return inside;
}

} // namespace gkops
