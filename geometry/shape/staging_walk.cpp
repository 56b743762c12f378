// Walks over staged shapes: segment pairs whose boxes meet, point in ring
// and point in area, and ring reversal.
#include <algorithm>

#include "shape/gks_staging.h"

namespace {

bool boxes_meet(int64_t aMinX, int64_t aMinY, int64_t aMaxX, int64_t aMaxY, int64_t bMinX,
                int64_t bMinY, int64_t bMaxX, int64_t bMaxY) {
  return aMinX <= bMaxX && bMinX <= aMaxX && aMinY <= bMaxY && bMinY <= aMaxY;
}

bool segments_meet(const GkSysPoint *a, const GkSysPoint *b) {
  return boxes_meet(std::min(a[0].x, a[1].x), std::min(a[0].y, a[1].y), std::max(a[0].x, a[1].x),
                    std::max(a[0].y, a[1].y), std::min(b[0].x, b[1].x), std::min(b[0].y, b[1].y),
                    std::max(b[0].x, b[1].x), std::max(b[0].y, b[1].y));
}

// A monotone chain's box is spanned by its two end points.
bool chains_meet(const GkStagedChain &a, const GkStagedChain &b) {
  const GkSysPoint ea[2] = {*a.firstPoint, *a.lastPoint};
  const GkSysPoint eb[2] = {*b.firstPoint, *b.lastPoint};
  return segments_meet(ea, eb);
}

bool is_vertical(const GkStagedChain &c) { return c.chainClass >= 4; }

enum class Axis { kX, kY, kZ };

// The segments of one chain in increasing order of the walk coordinate.
class ChainCursor {
 public:
  ChainCursor(const GkStagedChain &chain, Axis axis, const GkStagedShape &staged)
      : chain_(chain), axis_(axis), staged_(staged) {
    count_ = static_cast<int32_t>(chain.lastPoint - chain.firstPoint);
    reversed_ = coord(chain.lastPoint) < coord(chain.firstPoint);
  }

  int32_t count() const { return count_; }
  // Stored first point of segment k (the segment runs to the next point).
  const GkSysPoint *segment(int32_t k) const {
    return reversed_ ? chain_.lastPoint - k - 1 : chain_.firstPoint + k;
  }
  int64_t low(int32_t k) const { return coord(reversed_ ? segment(k) + 1 : segment(k)); }
  int64_t high(int32_t k) const { return coord(reversed_ ? segment(k) : segment(k) + 1); }
  int64_t end() const { return high(count_ - 1); }

 private:
  int64_t coord(const GkSysPoint *p) const {
    switch (axis_) {
      case Axis::kX: return p->x;
      case Axis::kY: return p->y;
      case Axis::kZ: return staged_.shape->zValues[p - staged_.shape->points];
    }
    return 0;
  }

  const GkStagedChain &chain_;
  Axis axis_;
  const GkStagedShape &staged_;
  int32_t count_ = 0;
  bool reversed_ = false;
};

Axis walk_axis(const GkStagedChain &a, const GkStagedChain &b) {
  const GkStagedChain &planar = !is_vertical(a) ? a : b;
  if (is_vertical(planar)) return Axis::kZ;
  return planar.chainClass == 0 || planar.chainClass == 2 ? Axis::kX : Axis::kY;
}

// Calls back for the segment pairs of two chains that meet, walking both
// along one coordinate.
int32_t walk_chains(GkCompareHit *hit, const GkStagedChain &ca, const GkStagedChain &cb,
                    GkCompareCallback callback) {
  const Axis axis = walk_axis(ca, cb);
  const ChainCursor a(ca, axis, *hit->stagedA);
  const ChainCursor b(cb, axis, *hit->stagedB);
  int32_t ka = 0, kb = 0;
  if (a.low(0) < b.low(0)) {
    while (ka < a.count() && a.high(ka) < b.low(0)) ++ka;
  } else {
    while (kb < b.count() && b.high(kb) < a.low(0)) ++kb;
  }
  while (ka < a.count() && kb < b.count()) {
    if (a.low(ka) > b.end() || b.low(kb) > a.end()) break;
    const GkSysPoint *sa = a.segment(ka);
    const GkSysPoint *sb = b.segment(kb);
    if (segments_meet(sa, sb)) {
      hit->segmentA = sa;
      hit->segmentB = sb;
      const int32_t rc = callback(hit);
      if (rc != 0) return rc;
    }
    const int64_t ha = a.high(ka), hb = b.high(kb);
    if (ha < hb) {
      ++ka;
    } else if (hb < ha || kb < b.count() - 1) {
      ++kb;
    } else {
      ++ka;
    }
  }
  return 0;
}

int32_t compare_rings(GkCompareHit *hit, int32_t includeVertical, GkCompareCallback callback) {
  const GkStagedRing &ra = *hit->ringA;
  const GkStagedRing &rb = *hit->ringB;
  for (const GkStagedBlock *ba = ra.blockBegin; ba != ra.blockEnd; ++ba) {
    for (const GkStagedBlock *bb = rb.blockBegin; bb != rb.blockEnd; ++bb) {
      if (!boxes_meet(ba->minX, ba->minY, ba->maxX, ba->maxY, bb->minX, bb->minY, bb->maxX,
                      bb->maxY)) {
        continue;
      }
      for (const GkStagedChain *ca = ba->chainBegin; ca != ba->chainEnd; ++ca) {
        if (!includeVertical && is_vertical(*ca)) continue;
        for (const GkStagedChain *cb = bb->chainBegin; cb != bb->chainEnd; ++cb) {
          if (ca == cb || (!includeVertical && is_vertical(*cb))) continue;
          if (!chains_meet(*ca, *cb)) continue;
          const int32_t rc = walk_chains(hit, *ca, *cb, callback);
          if (rc != 0) return rc;
        }
      }
    }
  }
  return 0;
}

bool has_blocks(const GkStagedRing &r) { return r.blockBegin != r.blockEnd; }

// Whether the ray from the point toward decreasing x crosses segment u-v.
bool crosses(int64_t px, int64_t py, const GkSysPoint &u, const GkSysPoint &v) {
  const GkSysPoint &lo = u.y <= v.y ? u : v;
  const GkSysPoint &hi = u.y <= v.y ? v : u;
  if (!(lo.y <= py && py < hi.y)) return false;
  if (px >= std::max(u.x, v.x)) return true;
  if (px < std::min(u.x, v.x)) return false;
  const long double cross =
      static_cast<long double>(px - lo.x) * static_cast<long double>(hi.y - lo.y) -
      static_cast<long double>(py - lo.y) * static_cast<long double>(hi.x - lo.x);
  return cross >= 0;
}

}  // namespace

extern "C" {

int32_t GksCompareShapes(GkStagedShape *a, GkStagedShape *b, GkCompareCallback callback,
                         int32_t includeVertical, void *userData) {
  GkCompareHit hit{nullptr, nullptr, nullptr, nullptr, a, b, userData};
  for (GkStagedRing *ra = a->rings; ra != a->ringsEnd; ++ra) {
    if (!has_blocks(*ra)) continue;
    for (GkStagedRing *rb = b->rings; rb != b->ringsEnd; ++rb) {
      if (!has_blocks(*rb) ||
          !boxes_meet(ra->minX, ra->minY, ra->maxX, ra->maxY, rb->minX, rb->minY, rb->maxX,
                      rb->maxY)) {
        continue;
      }
      hit.ringA = ra;
      hit.ringB = rb;
      const int32_t rc = compare_rings(&hit, includeVertical, callback);
      if (rc != 0) return rc;
    }
  }
  return 0;
}

int32_t GksCompareShells(GkCompareHit *hit, int32_t includeVertical, GkCompareCallback callback,
                         void *userData) {
  hit->userData = userData;
  return compare_rings(hit, includeVertical, callback);
}

int32_t GksPointInShell(const int64_t *point, const GkStagedRing *ring) {
  const int64_t px = point[0], py = point[1];
  bool inside = false;
  for (const GkStagedBlock *b = ring->blockBegin; b != ring->blockEnd; ++b) {
    if (!(b->minY <= py && py < b->maxY) || b->minX > px) continue;
    for (const GkStagedChain *c = b->chainBegin; c != b->chainEnd; ++c) {
      const GkSysPoint &f = *c->firstPoint, &l = *c->lastPoint;
      if (!(std::min(f.y, l.y) <= py && py < std::max(f.y, l.y))) continue;
      if (std::min(f.x, l.x) > px) continue;
      if (std::max(f.x, l.x) <= px) {
        inside = !inside;
        continue;
      }
      for (const GkSysPoint *p = c->firstPoint; p != c->lastPoint; ++p) {
        if (crosses(px, py, p[0], p[1])) inside = !inside;
      }
    }
  }
  return inside ? 1 : 0;
}

int32_t GksPointInArea(const int64_t *point, const GkStagedShape *staged) {
  bool inside = false;
  for (const GkStagedRing *r = staged->rings; r != staged->ringsEnd; ++r) {
    if (point[0] < r->minX || point[0] > r->maxX || point[1] < r->minY || point[1] > r->maxY) {
      continue;
    }
    if (GksPointInShell(point, r)) inside = !inside;
  }
  return inside ? 1 : 0;
}

void GksReverseShell(GkStagedRing *ring) {
  if (ring->lastPoint - ring->firstPoint > 2) std::reverse(ring->firstPoint + 1, ring->lastPoint);
}

}  // extern "C"
