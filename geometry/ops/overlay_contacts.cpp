/* Overlay: indexing both areas, finding where their boundaries meet, and
   classifying their rings. */
#include <cstdlib>

#include "ops/exact.h"
#include "ops/gmath.h"
#include "ops/overlay_work.h"
#include "ops/point_util.h"

namespace gkops
{

namespace
{

/* The segments cross in one point inside both. */
bool crossInside(const GkSysPoint *s, const GkSysPoint *t)
{
  const int o1 = signOf(orient(s[0], s[1], t[0])), o2 = signOf(orient(s[0], s[1], t[1]));
  const int o3 = signOf(orient(t[0], t[1], s[0])), o4 = signOf(orient(t[0], t[1], s[1]));
  return o1 * o2 < 0 && o3 * o4 < 0;
}

} // namespace

OverlayWork::~OverlayWork()
{
  for (GkStagedShape &s : staged)
    std::free(s.work);
}

GK_ERROR_CODE OverlayWork::stage(const GkShape &a, const GkShape &b)
{
  /* Staging only reads the shapes (it may set their multipart bit right). */
  GkShape *shapes[2] = {const_cast<GkShape *>(&a), const_cast<GkShape *>(&b)};
  for (int k = 0; k < 2; ++k) {
    staged[k].shape = shapes[k];
    const GK_ERROR_CODE rc = GksStageShape(&staged[k], nullptr);
    if (rc != GK_SUCCESS)
      return rc;
    ringMarks[k].assign(static_cast<size_t>(ringCount(k)), RingMarks{});
    vertexMarks[k].assign(static_cast<size_t>(shapes[k]->numPoints), 0);
  }
  return GK_SUCCESS;
}

void OverlayWork::touch(int shape, int32_t ring, bool self)
{
  RingMarks &m = ringMarks[shape][ring];
  if (!self)
    m.selfOnly = false;
  else if (!m.touched)
    m.selfOnly = true;
  m.touched = true;
}

void OverlayWork::handlePair(int sx, SegmentRef s, int tx, SegmentRef t, bool self)
{
  if (self) {
    if (s.point > t.point)
      return; /* the walk brings each pair in both roles */
    bool neighbours = s.point + 1 == t.point || t.point + 1 == s.point;
    if (!neighbours && s.ring == t.ring) {
      const GkStagedRing &r = staged[sx].rings[s.ring];
      const int32_t lo = std::min(s.point, t.point), hi = std::max(s.point, t.point);
      neighbours = lo == pointIndex(sx, r.firstPoint) && hi == pointIndex(sx, r.lastPoint) - 1;
    }
    if (neighbours) {
      /* Only a ring turning back along itself puts a vertex inside its neighbour. */
      const GkSysPoint *sp = points(sx) + s.point, *tp = points(tx) + t.point;
      for (const GkSysPoint *p : {sp, sp + 1})
        if (!samePoint(*p, tp[0]) && !samePoint(*p, tp[1]) && onSegment(tp[0], tp[1], *p))
          contactPixels.push_back(*p);
      for (const GkSysPoint *p : {tp, tp + 1})
        if (!samePoint(*p, sp[0]) && !samePoint(*p, sp[1]) && onSegment(sp[0], sp[1], *p))
          contactPixels.push_back(*p);
      return;
    }
  }
  const GkSysPoint *sp = points(sx) + s.point;
  const GkSysPoint *tp = points(tx) + t.point;
  uint8_t *sm = vertexMarks[sx].data() + s.point;
  uint8_t *tm = vertexMarks[tx].data() + t.point;

  int bits = 0;
  if (samePoint(sp[0], tp[0]))
    bits |= 1;
  else if (samePoint(sp[0], tp[1]))
    bits |= 2;
  if (samePoint(sp[1], tp[0]))
    bits |= 4;
  else if (samePoint(sp[1], tp[1]))
    bits |= 8;
  if (bits != 0) {
    touch(sx, s.ring, self);
    touch(tx, t.ring, self);
  }
  switch (bits) {
  case 1:
    sm[0] |= kNode;
    tm[0] |= kNode;
    break;
  case 2:
    sm[0] |= kNode;
    tm[1] |= kNode;
    break;
  case 4:
    sm[1] |= kNode;
    tm[0] |= kNode;
    break;
  case 8:
    sm[1] |= kNode;
    tm[1] |= kNode;
    break;
  case 2 | 4:
    sm[0] |= kOppositeWay;
    tm[0] |= kOppositeWay;
    return;
  case 1 | 8:
    sm[0] |= kSameWay;
    tm[0] |= kSameWay;
    return;
  default:
    break;
  }

  /* T-contacts: an end of one segment inside the other. The vertex is a
   node; snapping cuts the other segment there. */
  bool contact = bits != 0;
  auto tContact = [&](const GkSysPoint &p, uint8_t &mark, const GkSysPoint *seg) {
    if (samePoint(p, seg[0]) || samePoint(p, seg[1]) || !onSegment(seg[0], seg[1], p))
      return;
    mark |= kNode;
    contactPixels.push_back(p);
    contact = true;
  };
  tContact(sp[0], sm[0], tp);
  tContact(sp[1], sm[1], tp);
  tContact(tp[0], tm[0], sp);
  tContact(tp[1], tm[1], sp);

  if (!contact && crossInside(sp, tp)) {
    const uint8_t shapes = static_cast<uint8_t>((sx == 0 ? kInA : kInB) | (tx == 0 ? kInA : kInB));
    crossingPixels.push_back({roundedCrossing(sp[0], sp[1], tp[0], tp[1]), shapes});
    contact = true;
  }
  if (contact) {
    touch(sx, s.ring, self);
    touch(tx, t.ring, self);
  }
}

namespace
{

/* Which shapes a pair walk compares. */
struct PairWalk {
  OverlayWork *work;
  int first, second;
};

} // namespace

int32_t OverlayWork::onSegmentPair(GkCompareHit *hit)
{
  const PairWalk &walk = *static_cast<const PairWalk *>(hit->userData);
  OverlayWork &w = *walk.work;
  const SegmentRef s = {w.pointIndex(walk.first, hit->segmentA),
                        static_cast<int32_t>(hit->ringA - w.staged[walk.first].rings)};
  const SegmentRef t = {w.pointIndex(walk.second, hit->segmentB),
                        static_cast<int32_t>(hit->ringB - w.staged[walk.second].rings)};
  w.handlePair(walk.first, s, walk.second, t, walk.first == walk.second);
  return 0;
}

void OverlayWork::findContacts()
{
  /* A with B, then each with itself. */
  const PairWalk walks[3] = {{this, 0, 1}, {this, 0, 0}, {this, 1, 1}};
  for (const PairWalk &walk : walks)
    GksCompareShapes(&staged[walk.first], &staged[walk.second], onSegmentPair, 0,
                     const_cast<PairWalk *>(&walk));
}

void OverlayWork::classifyRings()
{
  for (int k = 0; k < 2; ++k) {
    const GkStagedShape &other = staged[1 - k];
    const uint8_t own = k == 0 ? kInA : kInB, otherBit = k == 0 ? kInB : kInA;
    for (size_t r = 0; r < ringMarks[k].size(); ++r) {
      RingMarks &m = ringMarks[k][r];
      m.label = own;
      if (m.touched && !m.selfOnly) {
        interacting = true;
        continue;
      }
      /* A ring the other shape does not reach lies wholly inside or outside it. */
      const GkSysPoint &firstPoint = *staged[k].rings[r].firstPoint;
      const int64_t xy[2] = {firstPoint.x, firstPoint.y};
      const bool inOther = GksPointInArea(xy, &other) != 0;
      if (mode == Mode::Union) {
        m.covered = inOther;
        if (m.touched && !m.covered)
          interacting = true;
      } else {
        if (m.touched)
          interacting = true;
        if (!m.touched && inOther)
          m.label |= otherBit;
      }
    }
  }
}

void OverlayWork::carryRing(int shape, int32_t ring)
{
  const GkStagedRing &r = staged[shape].rings[ring];
  results.push_back({r.firstPoint,
                     r.lastPoint,
                     r.area,
                     {r.minX, r.minY, r.maxX, r.maxY},
                     ringMarks[shape][ring].label,
                     shape == 0 ? kInA : kInB,
                     -1});
}

void OverlayWork::carryAllRings()
{
  for (int k = 0; k < 2; ++k)
    for (int32_t r = 0; r < static_cast<int32_t>(ringMarks[k].size()); ++r)
      if (!(mode == Mode::Union && ringMarks[k][r].covered))
        carryRing(k, r);
}

} // namespace gkops
