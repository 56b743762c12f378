// Walks over staged shapes: segment pairs whose boxes meet, point in ring
// and point in area, and ring reversal.
#include <algorithm>

#include "shape/chain_walk.h"
#include "shape/gks_staging.h"

namespace
{

using gks::boxes_meet;
using gks::is_vertical;

int32_t compare_rings(GkCompareHit *hit, int32_t includeVertical, GkCompareCallback callback)
{
  const GkStagedRing &ra = *hit->ringA;
  const GkStagedRing &rb = *hit->ringB;
  for (const GkStagedBlock *ba = ra.blockBegin; ba != ra.blockEnd; ++ba) {
    for (const GkStagedBlock *bb = rb.blockBegin; bb != rb.blockEnd; ++bb) {
      if (!boxes_meet(ba->minX, ba->minY, ba->maxX, ba->maxY, bb->minX, bb->minY, bb->maxX,
                      bb->maxY)) {
        continue;
      }
      for (const GkStagedChain *ca = ba->chainBegin; ca != ba->chainEnd; ++ca) {
        if (!includeVertical && is_vertical(*ca))
          continue;
        for (const GkStagedChain *cb = bb->chainBegin; cb != bb->chainEnd; ++cb) {
          if (ca == cb || (!includeVertical && is_vertical(*cb)))
            continue;
          if (!gks::chains_meet(*ca, *cb))
            continue;
          const GkShape *shapeA = hit->stagedA->shape, *shapeB = hit->stagedB->shape;
          const int32_t rc = gks::walk_chains(*ca, {shapeA->points, shapeA->zValues}, *cb,
                                              {shapeB->points, shapeB->zValues},
                                              [&](const GkSysPoint *segA, const GkSysPoint *segB) {
                                                hit->segmentA = segA;
                                                hit->segmentB = segB;
                                                return callback(hit);
                                              });
          if (rc != 0)
            return rc;
        }
      }
    }
  }
  return 0;
}

bool has_blocks(const GkStagedRing &r)
{
  return r.blockBegin != r.blockEnd;
}

// Whether the ray from the point toward decreasing x crosses segment u-v.
bool crosses(int64_t px, int64_t py, const GkSysPoint &u, const GkSysPoint &v)
{
  const GkSysPoint &lo = u.y <= v.y ? u : v;
  const GkSysPoint &hi = u.y <= v.y ? v : u;
  if (!(lo.y <= py && py < hi.y))
    return false;
  if (px >= std::max(u.x, v.x))
    return true;
  if (px < std::min(u.x, v.x))
    return false;
  const __int128 cross = static_cast<__int128>(px - lo.x) * (hi.y - lo.y) -
                         static_cast<__int128>(py - lo.y) * (hi.x - lo.x);
  return cross >= 0;
}

} // namespace

extern "C" {

int32_t GksCompareShapes(GkStagedShape *a, GkStagedShape *b, GkCompareCallback callback,
                         int32_t includeVertical, void *userData)
{
  GkCompareHit hit{nullptr, nullptr, nullptr, nullptr, a, b, userData};
  for (GkStagedRing *ra = a->rings; ra != a->ringsEnd; ++ra) {
    if (!has_blocks(*ra))
      continue;
    for (GkStagedRing *rb = b->rings; rb != b->ringsEnd; ++rb) {
      if (!has_blocks(*rb) || !boxes_meet(ra->minX, ra->minY, ra->maxX, ra->maxY, rb->minX,
                                          rb->minY, rb->maxX, rb->maxY)) {
        continue;
      }
      hit.ringA = ra;
      hit.ringB = rb;
      const int32_t rc = compare_rings(&hit, includeVertical, callback);
      if (rc != 0)
        return rc;
    }
  }
  return 0;
}

int32_t GksCompareShells(GkCompareHit *hit, int32_t includeVertical, GkCompareCallback callback,
                         void *userData)
{
  hit->userData = userData;
  return compare_rings(hit, includeVertical, callback);
}

int32_t GksPointInShell(const int64_t *point, const GkStagedRing *ring)
{
  const int64_t px = point[0], py = point[1];
  bool inside = false;
  for (const GkStagedBlock *b = ring->blockBegin; b != ring->blockEnd; ++b) {
    if (!(b->minY <= py && py < b->maxY) || b->minX > px)
      continue;
    for (const GkStagedChain *c = b->chainBegin; c != b->chainEnd; ++c) {
      const GkSysPoint &f = *c->firstPoint, &l = *c->lastPoint;
      if (!(std::min(f.y, l.y) <= py && py < std::max(f.y, l.y)))
        continue;
      if (std::min(f.x, l.x) > px)
        continue;
      if (std::max(f.x, l.x) <= px) {
        inside = !inside;
        continue;
      }
      for (const GkSysPoint *p = c->firstPoint; p != c->lastPoint; ++p) {
        if (crosses(px, py, p[0], p[1]))
          inside = !inside;
      }
    }
  }
  return inside ? 1 : 0;
}

int32_t GksPointInArea(const int64_t *point, const GkStagedShape *staged)
{
  bool inside = false;
  for (const GkStagedRing *r = staged->rings; r != staged->ringsEnd; ++r) {
    if (point[0] < r->minX || point[0] > r->maxX || point[1] < r->minY || point[1] > r->maxY) {
      continue;
    }
    if (GksPointInShell(point, r))
      inside = !inside;
  }
  return inside ? 1 : 0;
}

void GksReverseShell(GkStagedRing *ring)
{
  if (ring->lastPoint - ring->firstPoint > 2)
    std::reverse(ring->firstPoint + 1, ring->lastPoint);
}

} // extern "C"
