/* Cutting a line by an area. */
#include "ops/lineclip_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ops/envelope_util.h"
#include "ops/exact.h"
#include "ops/gmath.h"
#include "ops/lineclip.h"
#include "ops/linsect.h"
#include "ops/point_locate.h"
#include "ops/point_util.h"

namespace gkops {

namespace {

/* Line vertex marks and cut flags. */
constexpr uint8_t kOnBoundary = 1, kAlongBoundary = 2;

constexpr int64_t kNoMeasure = -1;

} // namespace

LineClipper::~LineClipper() {
  std::free(stagedArea_.work);
  std::free(stagedLine_.work);
}

int32_t LineClipper::onSegmentPair(GkCompareHit *hit) {
  auto &self = *static_cast<LineClipper *>(hit->userData);
  self.handlePair(hit->segmentA, hit->segmentB, static_cast<int32_t>(hit->ringB - self.stagedLine_.rings));
  return 0;
}

void LineClipper::addCut(int32_t segment, const GkSysPoint &p, uint8_t flags) {
  cuts_.push_back({segment, p, 0.0L, 0, 0, flags});
}

void LineClipper::handlePair(const GkSysPoint *a, const GkSysPoint *l, int32_t path) {
  const int32_t li = static_cast<int32_t>(l - line_.points);
  uint8_t &mark0 = marks_[li];
  uint8_t &mark1 = marks_[li + 1];
  const size_t cutsBefore = cuts_.size();
  const uint8_t marksBefore = static_cast<uint8_t>(mark0 | mark1);

  const int bits = (samePoint(l[0], a[0]) ? 1 : 0) | (samePoint(l[1], a[0]) ? 2 : 0) | (samePoint(l[0], a[1]) ? 4 : 0) |
                   (samePoint(l[1], a[1]) ? 8 : 0);
  if (bits != 0) touched_[path] = true;
  switch (bits) {
  case 1:
  case 4: mark0 |= kOnBoundary; break;
  case 2:
  case 8: mark1 |= kOnBoundary; break;
  case 3:
  case 6:
  case 9:
  case 12: mark0 |= kAlongBoundary; return; /* equal segments, or a zero-length one at an area vertex */
  default: break;
  }

  bool touch0 = (bits & 5) != 0, touch1 = (bits & 10) != 0;
  if (!touch0 && GksPointOnLine(a, &l[0])) {
    touch0 = true;
    mark0 |= kOnBoundary;
  }
  if (!touch1 && GksPointOnLine(a, &l[1])) {
    touch1 = true;
    mark1 |= kOnBoundary;
  }
  if (touch0 && touch1) {
    mark0 |= kAlongBoundary; /* the line segment lies along the area segment */
    touched_[path] = true;
    return;
  }

  /* Area vertices inside the line segment cut it. */
  int added[2] = {-1, -1};
  for (int k = 0; k < 2; ++k) {
    const GkSysPoint &v = a[k];
    if (samePoint(v, l[0]) || samePoint(v, l[1]) || !GksPointOnLine(l, &v)) continue;
    uint8_t flags = kOnBoundary;
    if (touch1)
      flags = kAlongBoundary; /* from v on to l1 the line runs along the boundary */
    else if (touch0)
      mark0 |= kAlongBoundary; /* from l0 to v it does */
    added[k] = static_cast<int>(cuts_.size());
    addCut(li, v, flags);
  }
  if (added[0] >= 0 && added[1] >= 0) {
    /* The stretch between the two area vertices runs along the boundary. */
    auto d2 = [&](const GkSysPoint &p) {
      const long double dx = p.x - l[0].x, dy = p.y - l[0].y;
      return dx * dx + dy * dy;
    };
    const int nearer = d2(a[0]) < d2(a[1]) ? 0 : 1;
    cuts_[added[nearer]].flags |= kAlongBoundary;
  }

  /* An area vertex found on the line by rounding may lie off it, with the
     segments crossing elsewhere: that crossing cuts the line too (a vertex
     truly on the line is the crossing itself, merged with its cut). */
  if (bits == 0 && !touch0 && !touch1 && (added[0] < 0 || added[1] < 0)) {
    GkSysPoint crossing;
    if (GksLinSect(a, l, &crossing) == 1) addCut(li, crossing, kOnBoundary);
  }
  if (cuts_.size() != cutsBefore || (mark0 | mark1) != marksBefore) touched_[path] = true;
}

int64_t LineClipper::interpolate(const int64_t *values, int32_t segment, const GkSysPoint &p, bool measure) const {
  const int64_t v0 = values[segment], v1 = values[segment + 1];
  if (measure && (v0 < 0 || v1 < 0)) return kNoMeasure;
  const GkSysPoint &l0 = line_.points[segment], &l1 = line_.points[segment + 1];
  const long double fx = p.x - l0.x, fy = p.y - l0.y, sx = l1.x - l0.x, sy = l1.y - l0.y;
  const long double full = std::sqrt(sx * sx + sy * sy);
  const long double r = full > 0 ? std::sqrt(fx * fx + fy * fy) / full : 0.0L;
  return v0 + static_cast<int64_t>(static_cast<long double>(v1 - v0) * r + 0.5L);
}

void LineClipper::prepareCuts() {
  for (Cut &c : cuts_) {
    const GkSysPoint &start = line_.points[c.segment];
    const long double dx = c.point.x - start.x, dy = c.point.y - start.y;
    c.distance2 = dx * dx + dy * dy;
  }
  std::sort(cuts_.begin(), cuts_.end(), [](const Cut &a, const Cut &b) {
    if (a.segment != b.segment) return a.segment < b.segment;
    if (a.distance2 != b.distance2) return a.distance2 < b.distance2;
    return GksPComp(&a.point, &b.point) < 0;
  });
  size_t kept = 0;
  for (size_t i = 0; i < cuts_.size(); ++i) {
    if (kept > 0 && cuts_[kept - 1].segment == cuts_[i].segment && samePoint(cuts_[kept - 1].point, cuts_[i].point)) {
      cuts_[kept - 1].flags |= cuts_[i].flags;
      continue;
    }
    cuts_[kept++] = cuts_[i];
  }
  cuts_.resize(kept);
  cutBegin_.assign(static_cast<size_t>(line_.numPoints), -1);
  for (int32_t i = static_cast<int32_t>(cuts_.size()) - 1; i >= 0; --i) {
    Cut &c = cuts_[i];
    cutBegin_[c.segment] = i;
    c.z = line_.zValues ? interpolate(line_.zValues, c.segment, c.point, false) : 0;
    c.m = line_.mValues ? interpolate(line_.mValues, c.segment, c.point, true) : kNoMeasure;
  }
}

GkSysPoint3M LineClipper::pointOf(const Event &e) const {
  if (e.cut >= 0) {
    const Cut &c = cuts_[e.cut];
    return {c.point.x, c.point.y, c.z, c.m};
  }
  const GkSysPoint &p = line_.points[e.vertex];
  return {p.x, p.y, line_.zValues ? line_.zValues[e.vertex] : 0, line_.mValues ? line_.mValues[e.vertex] : kNoMeasure};
}

LineClipper::Event LineClipper::next(const Event &e) const {
  if (e.cut >= 0) {
    const int32_t following = e.cut + 1;
    if (following < static_cast<int32_t>(cuts_.size()) && cuts_[following].segment == e.vertex) return {e.vertex, following};
    return {e.vertex + 1, -1};
  }
  if (cutBegin_[e.vertex] >= 0) return {e.vertex, cutBegin_[e.vertex]};
  return {e.vertex + 1, -1};
}

bool LineClipper::inside(const GkSysPoint &p) const {
  const int64_t xy[2] = {p.x, p.y};
  return GksPointInArea(xy, &stagedArea_) != 0;
}

/* Whether the exact midpoint of p-q lies on a segment of the area's rings:
   a stretch between two cuts rounded onto one edge runs along it. */
bool LineClipper::midpointOnBoundary(const GkSysPoint &p, const GkSysPoint &q) const {
  const Wide mx = Wide{p.x} + q.x, my = Wide{p.y} + q.y; /* doubled coordinates */
  for (const GkStagedRing *r = stagedArea_.rings; r != stagedArea_.ringsEnd; ++r) {
    if (mx < 2 * Wide{r->minX} || mx > 2 * Wide{r->maxX} || my < 2 * Wide{r->minY} || my > 2 * Wide{r->maxY}) continue;
    for (const GkStagedChain *c = r->chainBegin; c != r->chainEnd; ++c) {
      for (const GkSysPoint *s = c->firstPoint; s < c->lastPoint; ++s) {
        const Wide ax = 2 * Wide{s[0].x}, ay = 2 * Wide{s[0].y}, bx = 2 * Wide{s[1].x}, by = 2 * Wide{s[1].y};
        if (mx < std::min(ax, bx) || mx > std::max(ax, bx) || my < std::min(ay, by) || my > std::max(ay, by)) continue;
        if (crossOf(bx - ax, by - ay, mx - ax, my - ay) == 0) return true;
      }
    }
  }
  return false;
}

/* The exact midpoint, not one rounded to the grid: a stretch nearly along
   an edge may have its rounded midpoint on the edge. Rings nest, so the
   area holds the midpoint when an odd number of its rings do. */
bool LineClipper::midpointInside(const GkSysPoint &p, const GkSysPoint &q) const {
  if (samePoint(p, q)) return inside(p);
  if (midpointOnBoundary(p, q)) return true;
  bool in = false;
  for (const GkStagedRing *r = stagedArea_.rings; r != stagedArea_.ringsEnd; ++r)
    if (midpointInRing(p, q, *r)) in = !in;
  return in;
}

bool LineClipper::stretchInside(const Event &e) const {
  const GkSysPoint *pts = line_.points;
  if (e.cut >= 0) {
    const Cut &c = cuts_[e.cut];
    if (c.flags & kAlongBoundary) return true;
    const Event n = next(e);
    if (n.cut >= 0) return midpointInside(c.point, cuts_[n.cut].point);
    return marks_[n.vertex] == 0 ? inside(pts[n.vertex]) : midpointInside(c.point, pts[n.vertex]);
  }
  const int32_t v = e.vertex;
  if (marks_[v] & kAlongBoundary) return true;
  if (marks_[v] == 0) return inside(pts[v]);
  if (cutBegin_[v] >= 0) return midpointInside(pts[v], cuts_[cutBegin_[v]].point);
  return marks_[v + 1] != 0 ? midpointInside(pts[v], pts[v + 1]) : inside(pts[v + 1]);
}

GK_ERROR_CODE LineClipper::walkPath(int32_t path, const PieceSink &sink, int32_t &pieces) {
  const GkStagedRing &ring = stagedLine_.rings[path];
  const int32_t first = static_cast<int32_t>(ring.firstPoint - line_.points);
  const int32_t last = static_cast<int32_t>(ring.lastPoint - line_.points);
  auto emit = [&]() {
    /* A piece of no length (a stretch between a vertex and a cut at the
       same grid point) is only a touch: it is dropped. */
    const size_t from = bothSides_ ? 1 : 0;
    const bool hasLength = std::any_of(piece_.begin() + from, piece_.end(), [&](const GkSysPoint3M &p) {
      return p.x != piece_[from].x || p.y != piece_[from].y;
    });
    GK_ERROR_CODE rc = GK_SUCCESS;
    if (hasLength) {
      ++pieces;
      rc = sink(piece_);
    }
    piece_.clear();
    return rc;
  };
  auto open = [&](bool in) {
    piece_.clear();
    if (bothSides_) piece_.push_back({in ? GK_PIECE_INSIDE : GK_PIECE_OUTSIDE, 0, 0, 0});
  };

  if (!touched_[path]) {
    const bool in = inside(line_.points[first]);
    if (!in && !bothSides_) return GK_SUCCESS;
    open(in);
    for (int32_t v = first; v <= last; ++v) piece_.push_back(pointOf({v, -1}));
    return emit();
  }

  bool isOpen = false, openInside = false;
  Event e = {first, -1};
  for (;;) {
    if (isOpen) piece_.push_back(pointOf(e));
    if (e.cut < 0 && e.vertex == last) break;
    const bool in = stretchInside(e);
    if (isOpen && in != openInside) {
      isOpen = false;
      const GK_ERROR_CODE rc = emit();
      if (rc != GK_SUCCESS) return rc;
    }
    if (!isOpen && (in || bothSides_)) {
      open(in);
      isOpen = true;
      openInside = in;
      piece_.push_back(pointOf(e));
    }
    /* Quick pass over plain vertices inside one stretch. */
    e = next(e);
    while (e.cut < 0 && e.vertex != last && !(marks_[e.vertex] & kOnBoundary) &&
           (!(marks_[e.vertex] & kAlongBoundary) || (isOpen && openInside))) {
      if (isOpen) piece_.push_back(pointOf(e));
      e = next(e);
    }
  }
  return isOpen ? emit() : GK_SUCCESS;
}

int32_t LineClipper::run(const PieceSink &sink) {
  if (!boxesMeet(area_.envelope, line_.envelope)) return 0;
  /* Staging only reads the shapes (it may set their multipart bit right). */
  stagedArea_.shape = const_cast<GkShape *>(&area_);
  GK_ERROR_CODE rc = GksStageShape(&stagedArea_, nullptr);
  if (rc != GK_SUCCESS) return rc;
  const int64_t filter[4] = {area_.envelope.minx, area_.envelope.miny, area_.envelope.maxx, area_.envelope.maxy};
  stagedLine_.shape = const_cast<GkShape *>(&line_);
  rc = GksStageShape(&stagedLine_, bothSides_ ? nullptr : filter);
  if (rc != GK_SUCCESS) return rc;

  marks_.assign(static_cast<size_t>(line_.numPoints), 0);
  touched_.assign(static_cast<size_t>(stagedLine_.ringsEnd - stagedLine_.rings), false);
  GksCompareShapes(&stagedArea_, &stagedLine_, onSegmentPair, 0, this);
  for (int32_t i = 0; i + 1 < line_.numPoints; ++i)
    if (marks_[i] != 0 && samePoint(line_.points[i], line_.points[i + 1])) marks_[i] = kAlongBoundary;
  prepareCuts();

  int32_t pieces = 0;
  for (int32_t path = 0; path < static_cast<int32_t>(touched_.size()); ++path) {
    rc = walkPath(path, sink, pieces);
    if (rc != GK_SUCCESS) return rc;
  }
  return pieces;
}

} // namespace gkops
