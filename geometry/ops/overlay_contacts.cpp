/* Overlay: indexing both areas, finding where their boundaries meet, and
   classifying their rings. */
#include <cstdlib>

#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/overlay_work.h"
#include "ops/point_util.h"

namespace gkops {

OverlayWork::~OverlayWork() {
  for (GkStagedShape &s : staged) std::free(s.work);
}

GK_ERROR_CODE OverlayWork::stage(const GkShape &a, const GkShape &b) {
  /* Staging only reads the shapes (it may set their multipart bit right). */
  GkShape *shapes[2] = {const_cast<GkShape *>(&a), const_cast<GkShape *>(&b)};
  for (int k = 0; k < 2; ++k) {
    staged[k].shape = shapes[k];
    const GK_ERROR_CODE rc = GksStageShape(&staged[k], nullptr);
    if (rc != GK_SUCCESS) return rc;
    ringMarks[k].assign(static_cast<size_t>(ringCount(k)), RingMarks{});
    vertexMarks[k].assign(static_cast<size_t>(shapes[k]->numPoints), 0);
  }
  return GK_SUCCESS;
}

void OverlayWork::touch(int shape, int32_t ring, bool self) {
  RingMarks &m = ringMarks[shape][ring];
  if (!m.touched && self) m.selfOnly = true;
  m.touched = true;
}

void OverlayWork::handlePair(int sx, SegmentRef s, int tx, SegmentRef t, bool self) {
  if (self) {
    if (s.point > t.point) return; /* the walk brings each pair in both roles */
    if (s.point + 1 == t.point || t.point + 1 == s.point) return; /* neighbours */
    if (s.ring == t.ring) {
      const GkStagedRing &r = staged[sx].rings[s.ring];
      const int32_t lo = std::min(s.point, t.point), hi = std::max(s.point, t.point);
      if (lo == pointIndex(sx, r.firstPoint) && hi == pointIndex(sx, r.lastPoint) - 1) return; /* first and last segment */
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
  case 1: sm[0] |= kNode; tm[0] |= kNode; break;
  case 2: sm[0] |= kNode; tm[1] |= kNode; break;
  case 4: sm[1] |= kNode; tm[0] |= kNode; break;
  case 8: sm[1] |= kNode; tm[1] |= kNode; break;
  case 2 | 4: sm[0] |= kOppositeWay; tm[0] |= kOppositeWay; return;
  case 1 | 8: sm[0] |= kSameWay; tm[0] |= kSameWay; return;
  default: break;
  }

  /* T-contacts: an end of one segment inside the other. */
  const size_t splitsBefore = splits.size();
  auto tContact = [&](const GkSysPoint &p, uint8_t &mark, int onShape, int32_t onSegment, const GkSysPoint *seg) {
    if (samePoint(p, seg[0]) || samePoint(p, seg[1]) || !GksPointOnLine(seg, &p)) return;
    addSplit(onShape, onSegment, p);
    mark |= kNode;
  };
  tContact(sp[0], sm[0], tx, t.point, tp);
  tContact(sp[1], sm[1], tx, t.point, tp);
  tContact(tp[0], tm[0], sx, s.point, sp);
  tContact(tp[1], tm[1], sx, s.point, sp);

  if (splits.size() == splitsBefore && bits == 0) {
    GkSysPoint crossing;
    if (GksLinSect(sp, tp, &crossing) == 1) {
      addSplit(sx, s.point, crossing);
      addSplit(tx, t.point, crossing);
    }
  }
  if (splits.size() != splitsBefore) {
    touch(sx, s.ring, self);
    touch(tx, t.ring, self);
  }
}

namespace {

/* Which shapes a pair walk compares. */
struct PairWalk {
  OverlayWork *work;
  int first, second;
};

} // namespace

int32_t OverlayWork::onSegmentPair(GkCompareHit *hit) {
  const PairWalk &walk = *static_cast<const PairWalk *>(hit->userData);
  OverlayWork &w = *walk.work;
  const SegmentRef s = {w.pointIndex(walk.first, hit->segmentA), static_cast<int32_t>(hit->ringA - w.staged[walk.first].rings)};
  const SegmentRef t = {w.pointIndex(walk.second, hit->segmentB), static_cast<int32_t>(hit->ringB - w.staged[walk.second].rings)};
  w.handlePair(walk.first, s, walk.second, t, walk.first == walk.second);
  return 0;
}

void OverlayWork::findContacts() {
  /* A with B, then each with itself. */
  const PairWalk walks[3] = {{this, 0, 1}, {this, 0, 0}, {this, 1, 1}};
  for (const PairWalk &walk : walks)
    GksCompareShapes(&staged[walk.first], &staged[walk.second], onSegmentPair, 0, const_cast<PairWalk *>(&walk));
}

void OverlayWork::classifyRings() {
  for (int k = 0; k < 2; ++k) {
    const GkStagedShape &other = staged[1 - k];
    const uint8_t own = k == 0 ? kInA : kInB, otherBit = k == 0 ? kInB : kInA;
    for (size_t r = 0; r < ringMarks[k].size(); ++r) {
      RingMarks &m = ringMarks[k][r];
      const GkSysPoint &firstPoint = *staged[k].rings[r].firstPoint;
      const int64_t xy[2] = {firstPoint.x, firstPoint.y};
      const bool mayLieInside = !m.touched || m.selfOnly;
      const bool inOther = mayLieInside && GksPointInArea(xy, &other) != 0;
      if (mode == Mode::Union && inOther) m.covered = true;
      if (m.touched && (mode == Mode::Overlay || !m.covered || !m.selfOnly)) interacting = true;
      m.label = own;
      if (mode == Mode::Overlay && m.touched && m.selfOnly && inOther) m.label |= otherBit;
    }
  }
}

void OverlayWork::carryRing(int shape, int32_t ring) {
  const GkStagedRing &r = staged[shape].rings[ring];
  results.push_back({r.firstPoint, r.lastPoint, r.area, {r.minX, r.minY, r.maxX, r.maxY}, ringMarks[shape][ring].label,
                     false, false, 0});
}

void OverlayWork::carryAllRings() {
  for (int k = 0; k < 2; ++k)
    for (int32_t r = 0; r < static_cast<int32_t>(ringMarks[k].size()); ++r)
      if (!(mode == Mode::Union && ringMarks[k][r].covered)) carryRing(k, r);
}

} // namespace gkops
