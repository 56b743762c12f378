// Verification of shapes: normalisation, ring splitting, the segment rules
// over monotone chains, nesting of holes and parts, and the final measures.
#include <algorithm>
#include <cmath>
#include <new>

#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/nvelop.h"
#include "ops/point_locate.h"
#include "shape/chain_walk.h"
#include "shape/gks_parts.h"
#include "shape/gks_rings.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"
#include "shape/verify_context.h"

namespace gks
{
namespace
{

bool contains_box(const GkStagedRing &outer, const GkStagedRing &inner)
{
  return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX &&
         outer.maxY >= inner.maxY;
}

// Blocks take chains while they stay monotone in x or y (planar) or keep
// their class (vertical).
size_t block_end(const std::vector<GkStagedChain> &chains, size_t begin, size_t end)
{
  const GK_CHAIN_CLASS first = chains[begin].chainClass;
  size_t k = begin + 1;
  if (first >= 4) {
    while (k < end && chains[k].chainClass == first)
      ++k;
    return k;
  }
  unsigned seen = 1u << first;
  for (; k < end; ++k) {
    const GK_CHAIN_CLASS c = chains[k].chainClass;
    if (c >= 4 || (seen & (1u << ((c + 2) % 4))))
      break;
    seen |= 1u << c;
  }
  return k;
}

} // namespace

void build_chains_and_blocks(VerifyContext &ctx, const GkSysPoint *base, const int64_t *zs)
{
  std::vector<size_t> chainStart(ctx.rings.size() + 1), blockStart(ctx.rings.size() + 1);
  for (size_t i = 0; i < ctx.rings.size(); ++i) {
    chainStart[i] = ctx.chains.size();
    const GkStagedRing &ring = ctx.rings[i];
    for (const GkSysPoint *p = ring.firstPoint; p < ring.lastPoint;) {
      const int64_t *z = zs != nullptr ? zs + (p - base) : nullptr;
      const GK_CHAIN_CLASS cls = segment_class(p, z);
      const GkSysPoint *q = p + 1;
      while (q < ring.lastPoint && segment_class(q, z != nullptr ? z + (q - p) : nullptr) == cls)
        ++q;
      if (cls >= 4)
        ctx.vertical = true;
      ctx.chains.push_back(GkStagedChain{p, q, cls, static_cast<uint16_t>(i)});
      p = q;
    }
  }
  chainStart.back() = ctx.chains.size();
  std::vector<std::pair<size_t, size_t>> blockChains;
  for (size_t i = 0; i < ctx.rings.size(); ++i) {
    blockStart[i] = blockChains.size();
    for (size_t c = chainStart[i]; c < chainStart[i + 1];) {
      const size_t e = block_end(ctx.chains, c, chainStart[i + 1]);
      blockChains.emplace_back(c, e);
      c = e;
    }
  }
  blockStart.back() = blockChains.size();

  GkStagedChain *chains = ctx.chains.data();
  ctx.blocks.resize(blockChains.size());
  for (size_t b = 0; b < blockChains.size(); ++b) {
    GkStagedBlock &block = ctx.blocks[b];
    block = GkStagedBlock{chains + blockChains[b].first,
                          chains + blockChains[b].second,
                          INT64_MAX,
                          INT64_MAX,
                          INT64_MIN,
                          INT64_MIN};
    for (const GkStagedChain *c = block.chainBegin; c != block.chainEnd; ++c) {
      for (const GkSysPoint *p : {c->firstPoint, c->lastPoint}) {
        block.minX = std::min(block.minX, p->x);
        block.minY = std::min(block.minY, p->y);
        block.maxX = std::max(block.maxX, p->x);
        block.maxY = std::max(block.maxY, p->y);
      }
    }
  }
  for (size_t i = 0; i < ctx.rings.size(); ++i) {
    GkStagedRing &ring = ctx.rings[i];
    ring.chainBegin = chains + chainStart[i];
    ring.chainEnd = chains + chainStart[i + 1];
    ring.blockBegin = ctx.blocks.data() + blockStart[i];
    ring.blockEnd = ctx.blocks.data() + blockStart[i + 1];
    ring.minX = ring.minY = INT64_MAX;
    ring.maxX = ring.maxY = 0;
    for (const GkStagedBlock *b = ring.blockBegin; b != ring.blockEnd; ++b) {
      ring.minX = std::min(ring.minX, b->minX);
      ring.minY = std::min(ring.minY, b->minY);
      ring.maxX = std::max(ring.maxX, b->maxX);
      ring.maxY = std::max(ring.maxY, b->maxY);
    }
  }
}

// The first segment of a ring that has a length (the ring's first point
// twice when none has).
const GkSysPoint *ring_test_segment(const GkStagedRing &ring)
{
  const GkSysPoint *p = ring.firstPoint;
  while (p + 1 < ring.lastPoint && GksSameXY(p, p + 1))
    ++p;
  return p;
}

namespace
{

std::vector<int32_t> by_area(const std::vector<GkStagedRing> &rings)
{
  std::vector<int32_t> order(rings.size());
  for (size_t i = 0; i < rings.size(); ++i)
    order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&rings](int32_t a, int32_t b) {
    return std::fabs(rings[a].area) < std::fabs(rings[b].area);
  });
  return order;
}

std::vector<GkSysEnvelope> boxes_in(const std::vector<GkStagedRing> &rings,
                                    const std::vector<int32_t> &order)
{
  std::vector<GkSysEnvelope> boxes;
  for (int32_t i : order) {
    const GkStagedRing &r = rings[i];
    boxes.push_back({r.minX, r.minY, r.maxX, r.maxY});
  }
  return boxes;
}

} // namespace

RingOrder::RingOrder(const std::vector<GkStagedRing> &rings)
    : order_(by_area(rings)), grid_(boxes_in(rings, order_)), parity_(rings.size())
{
}

int32_t RingOrder::find_container(const std::vector<GkStagedRing> &rings, size_t from,
                                  const GkStagedRing &r) const
{
  const GkSysPoint *t = ring_test_segment(r);
  const int32_t k = grid_.firstAfter(static_cast<int32_t>(from), *t, [&](int32_t j) {
    const GkStagedRing &c = rings[order_[j]];
    if (c.ringKind == GK_RING_DISCARDED || !contains_box(c, r))
      return false;
    std::unique_ptr<gkops::RingParity> &parity = parity_[static_cast<size_t>(order_[j])];
    if (!parity)
      parity = std::make_unique<gkops::RingParity>(c);
    return parity->midpointInside(t[0], t[1]);
  });
  return k < 0 ? -1 : order_[k];
}

namespace
{

class Verifier
{
public:
  // orientedArea: the area GksVerrot left in an area shape, which is its
  // ring's when it has one.
  Verifier(GkShape *shape, const double *orientedArea) : orientedArea_(orientedArea)
  {
    ctx_.shape = shape;
    ctx_.isArea = GksIsAreaKind(shape->kind);
  }

  GK_ERROR_CODE run()
  {
    GK_ERROR_CODE rc = build_rings();
    if (rc != GK_SUCCESS)
      return rc;
    ctx_.marks.assign(static_cast<size_t>(shape()->numPoints), 0);
    mark_separators();
    build_chains_and_blocks(ctx_, shape()->points, shape()->zValues);
    if (ctx_.isArea) {
      if (ctx_.vertical)
        return GK_VERTICAL_SHELL_LINE;
      if (shape()->zValues != nullptr) {
        for (const GkStagedRing &r : ctx_.rings) {
          if (z_of(r.firstPoint) != z_of(r.lastPoint))
            return GK_RING_NOT_CLOSED;
        }
      }
    }
    rc = sweep();
    if (rc != GK_SUCCESS)
      return rc;
    if (ctx_.touched) {
      rc = rebuild_rings(ctx_);
      GksShapeSetCalcFlags(shape(), 1);
      return rc;
    }
    if (ctx_.isArea && ctx_.rings.size() > 1)
      return check_nesting();
    return GK_SUCCESS;
  }

  bool rebuilt() const
  {
    return ctx_.touched;
  }

  // Of the rings as verified (not rebuilt): whether every part of an area
  // reads back, by the ring rule, as an outer ring followed by holes.
  bool parts_read_back() const
  {
    const std::vector<GkStagedRing> &rings = ctx_.rings;
    for (size_t i = 0; i < rings.size();) {
      const GkSysPoint *partFirst = rings[i].firstPoint;
      if (rings[i].area <= 0.0)
        return false;
      size_t j = i + 1;
      for (; j < rings.size() && rings[j].part == rings[i].part; ++j)
        if (rings[j].area >= 0.0)
          return false;
      if (rings[j - 1].lastPoint - partFirst < 3)
        return false;
      i = j;
    }
    return true;
  }

  // The area of the rings as verified, summed in shape order.
  double area() const
  {
    double total = 0.0;
    for (const GkStagedRing &r : ctx_.rings)
      total += r.area;
    return total;
  }

private:
  GkShape *shape() const
  {
    return ctx_.shape;
  }
  int64_t z_of(const GkSysPoint *p) const
  {
    return shape()->zValues[p - shape()->points];
  }
  size_t pos(const GkSysPoint *p) const
  {
    return static_cast<size_t>(p - shape()->points);
  }

  bool equal(const GkSysPoint *a, const GkSysPoint *b) const
  {
    return GksSameXY(a, b) && (shape()->zValues == nullptr || z_of(a) == z_of(b));
  }

  void mark(const GkSysPoint *p, uint8_t value)
  {
    uint8_t &m = ctx_.marks[pos(p)];
    if (m == 0)
      m = value;
  }

  void mark_separators()
  {
    if (!(shape()->kind & GK_SHAPE_MULTIPART))
      return;
    for (int32_t i = 0; i < shape()->numPoints; ++i) {
      if (GksIsSeparator(&shape()->points[i]))
        ctx_.marks[static_cast<size_t>(i)] = kMarkSeparator;
    }
  }

  GK_ERROR_CODE build_rings()
  {
    GkShape *s = shape();
    uint16_t part = 0;
    for (int32_t first = 0; first < s->numPoints; ++part) {
      int32_t last = first;
      while (last + 1 < s->numPoints && !GksIsSeparator(&s->points[last + 1]))
        ++last;
      if (!ctx_.isArea) {
        add_ring(first, last, part, 0.0);
      } else {
        for (int32_t start = first; start <= last;) {
          const int32_t end = GksRingEnd(s->points, start, last);
          if (end < 0)
            return GK_RING_NOT_CLOSED;
          const bool whole = orientedArea_ != nullptr && start == 0 && end == s->numPoints - 1;
          add_ring(start, end, part, whole ? *orientedArea_ : GksShellArea(&s->points[start], &s->points[end]));
          start = end + 1;
        }
      }
      first = last + 2;
    }
    return GK_SUCCESS;
  }

  void add_ring(int32_t first, int32_t last, uint16_t part, double area)
  {
    GkStagedRing r{};
    r.firstPoint = shape()->points + first;
    r.lastPoint = shape()->points + last;
    r.area = area;
    r.part = part;
    r.index = static_cast<uint16_t>(ctx_.rings.size());
    if (ctx_.isArea)
      r.ringKind = area > 0.0 ? GK_RING_OUTER : GK_RING_HOLE;
    ctx_.rings.push_back(r);
  }

  // Every pair of monotone blocks whose boxes meet, found by sweeping the
  // blocks in order of their smallest x; two blocks of one ring are taken
  // in ring order.
  GK_ERROR_CODE sweep()
  {
    struct BlockRef {
      const GkStagedBlock *block;
      GkStagedRing *ring;
    };
    std::vector<BlockRef> refs;
    for (GkStagedRing &r : ctx_.rings) {
      for (const GkStagedBlock *b = r.blockBegin; b != r.blockEnd; ++b)
        refs.push_back({b, &r});
    }
    std::sort(refs.begin(), refs.end(), [](const BlockRef &a, const BlockRef &b) {
      return a.block->minX != b.block->minX ? a.block->minX < b.block->minX : a.block < b.block;
    });
    for (size_t k = 0; k < refs.size(); ++k) {
      for (size_t l = k + 1; l < refs.size() && refs[l].block->minX <= refs[k].block->maxX; ++l) {
        BlockRef first = refs[k], second = refs[l];
        if (second.block->minY > first.block->maxY || second.block->maxY < first.block->minY)
          continue;
        if (first.ring == second.ring && second.block < first.block)
          std::swap(first, second);
        const GK_ERROR_CODE rc =
            test_blocks(*first.block, *first.ring, *second.block, *second.ring);
        if (rc != GK_SUCCESS)
          return rc;
        if (ctx_.isArea) {
          const uint16_t flags = first.ring->touchFlags | second.ring->touchFlags;
          if (flags & (kTouchSameDirection | kTouchCross))
            return GK_SELF_INTERSECTION;
          if (flags & kTouchVertex)
            ctx_.touched = true;
        }
      }
    }
    return GK_SUCCESS;
  }

  GK_ERROR_CODE test_blocks(const GkStagedBlock &b1, GkStagedRing &r1, const GkStagedBlock &b2,
                            GkStagedRing &r2)
  {
    const ChainSource source{shape()->points, shape()->zValues};
    for (const GkStagedChain *c1 = b1.chainBegin; c1 != b1.chainEnd; ++c1) {
      for (const GkStagedChain *c2 = b2.chainBegin; c2 != b2.chainEnd; ++c2) {
        if (!chains_meet(*c1, *c2))
          continue;
        if (c2 == b2.chainBegin && c2->firstPoint == c1->lastPoint &&
            !(!is_vertical(*c1) && !is_vertical(*c2) &&
              c2->chainClass == (c1->chainClass + 2) % 4)) {
          continue;
        }
        const int32_t rc =
            walk_chains(*c1, source, *c2, source, [&](const GkSysPoint *a, const GkSysPoint *b) {
              return shape()->zValues != nullptr && !ctx_.isArea ? rule_3d(a, b, r1, r2)
                                                                 : rule_2d(a, b, r1, r2);
            });
        if (rc != 0)
          return rc;
      }
    }
    return GK_SUCCESS;
  }

  // Contact code of two segments with a common point (0: no contact, -1:
  // they cross or an end lies inside the other), marking touched points.
  int contact(const GkSysPoint *a, const GkSysPoint *b, const GkStagedRing &ra,
              const GkStagedRing &rb, bool withMarks)
  {
    auto touch = [&](const GkSysPoint *p, const GkSysPoint *q) {
      if (withMarks) {
        mark(p, kMarkTouch);
        mark(q, kMarkTouch);
      }
    };
    if (equal(a, b)) {
      touch(a, b);
      return 10;
    }
    if (equal(a, b + 1)) {
      if (&ra == &rb && a == ra.firstPoint && b + 1 == ra.lastPoint)
        return 0;
      touch(a, b + 1);
      return 9;
    }
    if (equal(a + 1, b)) {
      if (b == a + 1)
        return 0;
      touch(b, a + 1);
      return 6;
    }
    if (equal(a + 1, b + 1)) {
      touch(a + 1, b + 1);
      return 5;
    }
    return -1;
  }

  // A simple line may touch itself only where its paths begin or end.
  static bool at_path_ends(int code, const GkSysPoint *a, const GkSysPoint *b,
                           const GkStagedRing &ra, const GkStagedRing &rb)
  {
    return (!(code & 8) || a == ra.firstPoint) && (!(code & 4) || a + 1 == ra.lastPoint) &&
           (!(code & 2) || b == rb.firstPoint) && (!(code & 1) || b + 1 == rb.lastPoint);
  }

  static bool box_within(const GkSysPoint *s, const GkSysPoint *t)
  {
    return std::min(s[0].x, s[1].x) >= std::min(t[0].x, t[1].x) &&
           std::max(s[0].x, s[1].x) <= std::max(t[0].x, t[1].x) &&
           std::min(s[0].y, s[1].y) >= std::min(t[0].y, t[1].y) &&
           std::max(s[0].y, s[1].y) <= std::max(t[0].y, t[1].y);
  }

  int32_t rule_2d(const GkSysPoint *a, const GkSysPoint *b, GkStagedRing &ra, GkStagedRing &rb)
  {
    const int32_t kind = GksSectync(a, b);
    if (kind == 0)
      return 0;
    auto flag = [&](uint16_t bits) {
      ra.touchFlags |= bits;
      rb.touchFlags |= bits;
    };
    if (kind == 2) {
      if (equal(a, b) && equal(a + 1, b + 1)) {
        flag(kTouchSameDirection);
        return GK_SELF_INTERSECTION;
      }
      if (equal(a, b + 1) && equal(a + 1, b)) {
        ctx_.marks[pos(a)] = kMarkShared;
        ctx_.marks[pos(b)] = kMarkShared;
        mark(a + 1, kMarkTouch);
        mark(b + 1, kMarkTouch);
        flag(kTouchVertex | kTouchOpposite);
        return ctx_.isArea ? 0 : GK_SELF_INTERSECTION;
      }
    }
    const int code = contact(a, b, ra, rb, true);
    if (code < 0) {
      flag(kTouchCross);
      return GK_SELF_INTERSECTION;
    }
    if (code > 0) {
      // Rings of an area may touch at vertices, holes of different parts
      // too (all rings of two parts meeting at one point); rebuilding the
      // rings then finds any part lying in another.
      if (!ctx_.isArea && !at_path_ends(code, a, b, ra, rb))
        return GK_SELF_INTERSECTION;
      flag(kTouchVertex);
    }
    if (kind == 2 && (box_within(a, b) || box_within(b, a))) {
      flag(kTouchCross);
      return GK_SELF_INTERSECTION;
    }
    return 0;
  }

  int32_t rule_3d(const GkSysPoint *a, const GkSysPoint *b, GkStagedRing &ra, GkStagedRing &rb)
  {
    const GkSegment3D sa{a[0].x, a[0].y, z_of(a), a[1].x, a[1].y, z_of(a + 1)};
    const GkSegment3D sb{b[0].x, b[0].y, z_of(b), b[1].x, b[1].y, z_of(b + 1)};
    int64_t at[3];
    const int32_t kind = GksLSect3D(&sa, &sb, at);
    if (kind == 0)
      return 0;
    if (kind == 2 &&
        ((equal(a, b) && equal(a + 1, b + 1)) || (equal(a, b + 1) && equal(a + 1, b)))) {
      return GK_SELF_INTERSECTION;
    }
    const int code = contact(a, b, ra, rb, false);
    if (code < 0 || (code > 0 && !at_path_ends(code, a, b, ra, rb)))
      return GK_SELF_INTERSECTION;
    if (kind == 2) {
      auto within = [&](const GkSegment3D &s, const GkSegment3D &t) {
        const GkSysPoint ps[2] = {{s.x0, s.y0}, {s.x1, s.y1}}, pt[2] = {{t.x0, t.y0}, {t.x1, t.y1}};
        return box_within(ps, pt) && std::min(s.z0, s.z1) >= std::min(t.z0, t.z1) &&
               std::max(s.z0, s.z1) <= std::max(t.z0, t.z1);
      };
      if (within(sa, sb) || within(sb, sa))
        return GK_SELF_INTERSECTION;
    }
    return 0;
  }

  // Holes outside the outer ring of their part give -2031; outer rings
  // inside anything but a hole of another part give -2034.
  GK_ERROR_CODE check_nesting()
  {
    std::vector<GkStagedRing> &rings = ctx_.rings;
    const RingOrder byArea(rings);
    const std::vector<int32_t> &order = byArea.order();
    int32_t misplaced = 0;
    for (size_t k = order.size(); k-- > 0;) {
      GkStagedRing &r = rings[order[k]];
      const int32_t c = byArea.find_container(rings, k, r);
      if (r.ringKind == GK_RING_OUTER) {
        if (c >= 0 && !(rings[c].ringKind == GK_RING_HOLE && rings[c].part != r.part)) {
          return GK_PARTS_OVERLAP;
        }
      } else if (c < 0 || rings[c].ringKind != GK_RING_OUTER || rings[c].part != r.part) {
        r.ringKind = GK_RING_DISCARDED;
        ++misplaced;
      }
    }
    return misplaced > 0 ? GK_HOLE_OUTSIDE_SHELL : GK_SUCCESS;
  }

  VerifyContext ctx_;
  const double *orientedArea_;
};

void finish_measures(GkShape *shape, const double *knownArea = nullptr)
{
  switch (GksKindFamily(shape->kind)) {
  case GK_SHAPE_LINE:
  case GK_SHAPE_SIMPLE_LINE:
    shape->area = 0.0;
    shape->length = GksShapeLength(shape);
    break;
  case GK_SHAPE_AREA:
    shape->area = knownArea != nullptr ? *knownArea : GksShapeArea(shape);
    shape->length = GksShapeLength(shape);
    shape->flags &= static_cast<uint16_t>(~(GK_TRUSTED_FLAG | GK_INCLUSIONS_ARE_RINGS_FLAG));
    break;
  default:
    shape->area = 0.0;
    shape->length = 0.0;
    break;
  }
  GksShapeSetCalcFlags(shape, 1);
}

// Whether every part of an area reads back, by the ring rule, as an outer
// ring followed by holes: what the readers and writers of the shape rely on.
bool area_parts_read_back(const GkShape *shape)
{
  for (int32_t offset = 0; offset < shape->numPoints;) {
    const int32_t size = GksShapeGetPartSize(shape, offset);
    if (size < 4)
      return false;
    const int32_t last = offset + size - 1;
    for (int32_t start = offset; start <= last;) {
      const int32_t end = GksRingEnd(shape->points, start, last);
      if (end < 0)
        return false;
      const double area = GksShellArea(&shape->points[start], &shape->points[end]);
      if (start == offset ? area <= 0.0 : area >= 0.0)
        return false;
      start = end + 1;
    }
    offset = last + 2;
  }
  return true;
}

} // namespace
} // namespace gks

extern "C" GK_ERROR_CODE GksShapeVerify(GkShape *shape)
{
  if (shape == nullptr)
    return GK_NULL_ARGUMENT;
  GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc != GK_SUCCESS)
    return rc;
  const unsigned family = GksKindFamily(shape->kind);
  if (family == GK_SHAPE_AREA) {
    rc = GksVerrot(shape);
    if (rc != GK_SUCCESS)
      return rc;
  }
  const double orientedArea = shape->area;
  if (family == GK_SHAPE_AREA || family == GK_SHAPE_SIMPLE_LINE) {
    try {
      gks::Verifier verifier(shape, family == GK_SHAPE_AREA ? &orientedArea : nullptr);
      rc = verifier.run();
      if (rc != GK_SUCCESS)
        return rc;
      if (verifier.rebuilt()) {
        if (family == GK_SHAPE_AREA && !gks::area_parts_read_back(shape))
          return GK_INTEGRITY_ERROR;
        gks::finish_measures(shape);
        return GK_SUCCESS;
      }
      if (family == GK_SHAPE_AREA) {
        if (!verifier.parts_read_back())
          return GK_INTEGRITY_ERROR;
        const double area = verifier.area();
        gks::finish_measures(shape, &area);
        return GK_SUCCESS;
      }
    } catch (const std::bad_alloc &) {
      return GK_OUT_OF_MEMORY;
    }
  }
  gks::finish_measures(shape);
  return GK_SUCCESS;
}
