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

void RingIndex::addChains(int32_t ringIndex) {
  IndexedRing &ring = rings[ringIndex];
  const GkSysPoint *pts = shape->points;
  const int32_t firstChain = static_cast<int32_t>(chains.size());
  int32_t start = ring.first;
  while (start < ring.last) {
    const int cls = directionClass(pts[start], pts[start + 1]);
    int32_t end = start + 1;
    while (end < ring.last && directionClass(pts[end], pts[end + 1]) == cls) ++end;
    if (cls != 4) { /* runs of repeated points have no extent to meet */
      Chain chain;
      chain.first = start;
      chain.last = end;
      chain.ring = ringIndex;
      chain.xFalls = cls == 1 || cls == 2;
      chain.box = segmentBox(pts[start], pts[end]);
      chains.push_back(chain);
    }
    start = end;
  }
  ring.blockBegin = static_cast<int32_t>(blocks.size());
  for (int32_t c = firstChain; c < static_cast<int32_t>(chains.size()); c += kChainsPerBlock) {
    ChainBlock block;
    block.chainBegin = c;
    block.chainEnd = std::min<int32_t>(c + kChainsPerBlock, static_cast<int32_t>(chains.size()));
    block.box = chains[c].box;
    for (int32_t k = c + 1; k < block.chainEnd; ++k) widenBox(block.box, chains[k].box);
    blocks.push_back(block);
  }
  ring.blockEnd = static_cast<int32_t>(blocks.size());
}

bool RingIndex::ringContainsPoint(int32_t ring, const GkSysPoint &p) const {
  const IndexedRing &r = rings[ring];
  return boxHoldsPoint(r.box, p) && GksPointInsideShell(&p, shape->points + r.first, shape->points + r.last) != 0;
}

bool RingIndex::containsPoint(const GkSysPoint &p) const {
  bool inside = false;
  for (int32_t r = 0; r < static_cast<int32_t>(rings.size()); ++r)
    if (ringContainsPoint(r, p)) inside = !inside;
  return inside;
}

} // namespace gkops
