/* The relation test's step for one pair of segments, one of each shape. */
#include <cmath>

#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/point_util.h"
#include "ops/srchtest.h"
#include "ops/srchtest_work.h"

namespace gkops {

namespace {

long double segmentLength(const GkSysPoint &a, const GkSysPoint &b) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

} // namespace

int32_t RelationTest::onSegmentPair(GkCompareHit *hit) {
  auto &self = *static_cast<RelationTest *>(hit->userData);
  self.segmentPair(static_cast<int32_t>(hit->segmentA - self.shape_[0]->points),
                   static_cast<int32_t>(hit->ringA - self.staged_[0]->rings),
                   static_cast<int32_t>(hit->segmentB - self.shape_[1]->points),
                   static_cast<int32_t>(hit->ringB - self.staged_[1]->rings));
  return 0;
}

bool RelationTest::isEnd(int k, int32_t point, int32_t ring) const {
  if (dim_[k] == 2) return true;
  const GkStagedRing &r = staged_[k]->rings[ring];
  return shape_[k]->points + point == r.firstPoint || shape_[k]->points + point == r.lastPoint;
}

void RelationTest::segmentPair(int32_t si, int32_t r1, int32_t ti, int32_t r2) {
  const GkSysPoint *s = shape_[0]->points + si, *t = shape_[1]->points + ti;
  bool shared = false;
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      if (!samePoint(s[a], t[b])) continue;
      shared = true;
      marks_[0][si + a] |= kOnOther;
      marks_[1][ti + b] |= kOnOther;
      word_ |= GK_REL_COMMON_POINT;
      raise(isEnd(0, si + a, r1) ? kB : kI, isEnd(1, ti + b, r2) ? kB : kI, 0);
    }
  }
  const bool same = samePoint(s[0], t[0]) && samePoint(s[1], t[1]);
  const bool opposite = samePoint(s[0], t[1]) && samePoint(s[1], t[0]);
  if (same || opposite) {
    word_ |= same ? GK_REL_SAME_SEGMENT : GK_REL_OPPOSITE_SEGMENT;
    marks_[0][si] |= same ? kSameWaySegment : kOppositeSegment;
    marks_[1][ti] |= same ? kSameWaySegment : kOppositeSegment;
    common_ += static_cast<double>(segmentLength(s[0], s[1]));
    const bool area1 = dim_[0] == 2, area2 = dim_[1] == 2;
    if (!area1 && !area2) {
      raise(kI, kI, 1);
    } else if (area1 != area2) {
      area1 ? raise(kB, kI, 1) : raise(kI, kB, 1);
    } else {
      raise(kB, kB, 1);
      if (same) {
        raise(kI, kI, 2);
      } else {
        raise(kI, kE, 2);
        raise(kE, kI, 2);
      }
    }
    touched_[0][r1] = touched_[1][r2] = true;
    return;
  }
  if (shared) {
    if (GksSectync(s, t) == 2) collinear(si, r1, ti, r2);
    touched_[0][r1] = touched_[1][r2] = true;
    return;
  }
  GkSysPoint p;
  const int32_t met = GksLinSect(s, t, &p);
  if (met == 1)
    crossing(si, r1, ti, r2, p);
  else if (met == 2)
    collinear(si, r1, ti, r2);
  if (met != 0) touched_[0][r1] = touched_[1][r2] = true;
}

/* An end point (index `end` of shape k, on path `endRing`) inside the
   segment starting at `segment` of the other shape. */
void RelationTest::endInside(int k, int32_t end, int32_t endRing, int32_t segment) {
  const int o = 1 - k;
  word_ |= GK_REL_TOUCH_INSIDE;
  marks_[k][end] |= kOnOther;
  marks_[o][segment] |= kMetInside;
  raiseFor(k, isEnd(k, end, endRing) ? kB : kI, dim_[o] == 2 ? kB : kI, 0);
}

void RelationTest::crossing(int32_t si, int32_t r1, int32_t ti, int32_t r2, const GkSysPoint &p) {
  const int32_t segment[2] = {si, ti}, ring[2] = {r1, r2};
  const GkSysPoint *seg[2] = {shape_[0]->points + si, shape_[1]->points + ti};
  int endOf[2] = {-1, -1}; /* which end of each segment the point is */
  for (int k = 0; k < 2; ++k)
    for (int e = 0; e < 2; ++e)
      if (samePoint(p, seg[k][e])) endOf[k] = e;

  for (int k = 0; k < 2; ++k) {
    const int o = 1 - k;
    if (endOf[k] < 0 || endOf[o] >= 0) continue;
    /* An end of shape k's segment inside the other's segment. */
    endInside(k, segment[k] + endOf[k], ring[k], segment[o]);
    /* A line touching an area's side goes in or out there. Where an area
     touches an area, its boundary may go on along the other's, so the
     classification of the rings decides instead. */
    if (dim_[o] != 2 || dim_[k] != 1) return;
    const GkSysPoint &far = seg[k][1 - endOf[k]];
    if (GksSideTest(&seg[o][0], &seg[o][1], &far) > 0) {
      raise(kI, kI, 1);
    } else {
      raiseFor(k, kI, kE, 1);
      partOut_[k] = true;
    }
    return;
  }
  if (endOf[0] >= 0 || endOf[1] >= 0) return;

  /* A crossing inside both segments. */
  word_ |= GK_REL_CROSS;
  for (int k = 0; k < 2; ++k)
    if (dim_[k] == 2) partIn_[1 - k] = partOut_[1 - k] = true;
  if (dim_[0] == 1 && dim_[1] == 1) {
    raise(kI, kI, 0);
  } else if (dim_[0] == 2 && dim_[1] == 2) {
    raise(kB, kB, 0);
    raise(kB, kI, 1);
    raise(kB, kE, 1);
    raise(kI, kB, 1);
    raise(kE, kB, 1);
    raise(kI, kI, 2);
    raise(kI, kE, 2);
    raise(kE, kI, 2);
  } else {
    const int a = dim_[0] == 2 ? 0 : 1, l = 1 - a;
    raise(kI, kI, 1);
    raiseFor(a, kB, kI, 0);
    raiseFor(l, kI, kE, 1);
    for (int e = 0; e < 2; ++e) {
      const int32_t point = segment[l] + e;
      if (!isEnd(l, point, ring[l])) continue;
      raiseFor(l, kB, insideArea(a, seg[l][e]) ? kI : kE, 0);
    }
  }
}

void RelationTest::collinear(int32_t si, int32_t r1, int32_t ti, int32_t r2) {
  const int32_t segment[2] = {si, ti}, ring[2] = {r1, r2};
  const GkSysPoint *seg[2] = {shape_[0]->points + si, shape_[1]->points + ti};
  for (int k = 0; k < 2; ++k) {
    if (!samePoint(seg[k][0], seg[k][1])) continue;
    endInside(k, segment[k], ring[k], segment[1 - k]); /* a zero-length segment touches as a point */
    return;
  }
  /* Positions along the line, in the direction of the first segment. */
  const __int128 dx = seg[0][1].x - seg[0][0].x, dy = seg[0][1].y - seg[0][0].y;
  auto along = [&](const GkSysPoint &p) { return dx * (p.x - seg[0][0].x) + dy * (p.y - seg[0][0].y); };
  __int128 lo[2], hi[2];
  for (int k = 0; k < 2; ++k) {
    const __int128 u0 = along(seg[k][0]), u1 = along(seg[k][1]);
    lo[k] = std::min(u0, u1);
    hi[k] = std::max(u0, u1);
  }
  const __int128 pieceLo = std::max(lo[0], lo[1]), pieceHi = std::min(hi[0], hi[1]);
  if (pieceLo >= pieceHi) return; /* end to end: only the shared point, handled already */
  for (int k = 0; k < 2; ++k) {
    const int o = 1 - k;
    for (int e = 0; e < 2; ++e) {
      const __int128 u = along(seg[k][e]);
      if (u < lo[o] || u > hi[o]) continue;
      marks_[k][segment[k] + e] |= kOnOther;
      if (u != lo[o] && u != hi[o]) endInside(k, segment[k] + e, ring[k], segment[o]);
    }
  }
  if (!(lo[0] == lo[1] && hi[0] == hi[1])) {
    marks_[0][si] |= kMetInside;
    marks_[1][ti] |= kMetInside;
    word_ |= GK_REL_TOUCH_INSIDE | GK_REL_OVERLAP;
  }
  /* A segment lying wholly on the other runs along it like an equal one:
     no point of it stands for a piece inside or outside. */
  const bool sameWay = along(seg[1][1]) > along(seg[1][0]);
  for (int k = 0; k < 2; ++k)
    if (lo[k] >= lo[1 - k] && hi[k] <= hi[1 - k]) marks_[k][segment[k]] |= sameWay ? kSameWaySegment : kOppositeSegment;
  const long double length = segmentLength(seg[0][0], seg[0][1]);
  common_ += static_cast<double>(length * static_cast<long double>(pieceHi - pieceLo) / static_cast<long double>(hi[0] - lo[0]));
  if (dim_[0] == 1 && dim_[1] == 1) {
    raise(kI, kI, 1);
  } else if (dim_[0] == 2 && dim_[1] == 2) {
    raise(kB, kB, 1);
    if (directionClass(seg[0][0], seg[0][1]) == directionClass(seg[1][0], seg[1][1])) {
      raise(kI, kI, 2);
      partIn_[0] = partIn_[1] = true;
    } else {
      raise(kI, kE, 2);
      raise(kE, kI, 2);
      partOut_[0] = partOut_[1] = true;
    }
  } else {
    dim_[0] == 2 ? raise(kB, kI, 1) : raise(kI, kB, 1);
  }
}

} // namespace gkops
