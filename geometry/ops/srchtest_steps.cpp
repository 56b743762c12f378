/* The relation test's classification of a line's paths or of the rings of
   two areas against the other shape. */
#include "ops/envelope_util.h"
#include "ops/lineclip.h"
#include "ops/point_util.h"
#include "ops/srchtest.h"
#include "ops/srchtest_work.h"

namespace gkops {

namespace {

GkSysPoint midpoint(const GkSysPoint &a, const GkSysPoint &b) { return {a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2}; }

/* Calls test(point, isPathEnd) for the points of a touched path or ring
   that stand for the pieces between its contacts. */
template <class F> void representativePoints(const GkSysPoint *pts, const uint8_t *marks, int32_t first, int32_t last, F test) {
  for (int32_t i = first; i <= last; ++i) {
    const uint8_t mark = marks[i];
    if (mark & (kSameWaySegment | kOppositeSegment)) continue;
    const bool hasNext = i < last;
    const uint8_t next = hasNext ? marks[i + 1] : 0;
    if (mark == kMetInside) test(pts[i], i == first || i == last);
    if (mark == 0 && hasNext && next != 0) test(pts[i], i == first);
    if (mark != 0 && hasNext && next != 0) test(midpoint(pts[i], pts[i + 1]), false);
    if (mark != 0 && hasNext && next == 0) test(pts[i + 1], i + 1 == last);
    if (mark == 0 && i == last) test(pts[i], true);
  }
}

} // namespace

void RelationTest::lineAreaStep(int line) {
  const int area = 1 - line;
  bool inside = partIn_[line], outside = partOut_[line], metInside = false;
  const GkSysPoint *pts = shape_[line]->points;
  const GkStagedShape &staged = *staged_[line];
  for (int32_t path = 0; path < static_cast<int32_t>(touched_[line].size()); ++path) {
    const int32_t first = static_cast<int32_t>(staged.rings[path].firstPoint - pts);
    const int32_t last = static_cast<int32_t>(staged.rings[path].lastPoint - pts);
    if (!touched_[line][path]) {
      if (insideArea(area, pts[first])) {
        inside = true;
        raise(kI, kI, 1);
        raiseFor(line, kB, kI, 0);
      } else {
        outside = true;
        raiseFor(line, kB, kE, 0);
      }
      continue;
    }
    for (int32_t i = first; i <= last; ++i) metInside = metInside || marks_[line][i] == kMetInside;
    representativePoints(pts, marks_[line].data(), first, last, [&](const GkSysPoint &p, bool pathEnd) {
      if (insideArea(area, p)) {
        inside = true;
        if (pathEnd) raiseFor(line, kB, kI, 0);
      } else {
        outside = true;
        if (pathEnd) raiseFor(line, kB, kE, 0);
      }
    });
  }
  if (inside && !outside && metInside) {
    /* Points alone may miss a piece that leaves the area between two contacts. */
    GksOverlayResult pieces;
    if (GksLineAreaOverlay(shape_[area], shape_[line], &pieces) == GK_SUCCESS) {
      if (pieces.firstOnly != nullptr) outside = true;
      GksFreeOverlay(&pieces);
    }
  }
  if (inside) {
    raise(kI, kI, 1);
    word_ |= GK_REL_INTERIORS;
  }
  if (!outside) word_ |= line == 0 ? GK_REL_WITHIN : GK_REL_CONTAINS;
  if (outside) raiseFor(line, kI, kE, 1);
}

void RelationTest::areaAreaStep() {
  bool somethingIn[2], somethingOut[2], boundaryOut[2];
  for (int k = 0; k < 2; ++k) {
    const int o = 1 - k;
    bool in = false, out = false, same = false, opposite = false;
    const GkSysPoint *pts = shape_[k]->points;
    const GkStagedShape &staged = *staged_[k];
    for (int32_t r = 0; r < static_cast<int32_t>(touched_[k].size()) && !(in && out); ++r) {
      const GkStagedRing &ring = staged.rings[r];
      const int32_t first = static_cast<int32_t>(ring.firstPoint - pts), last = static_cast<int32_t>(ring.lastPoint - pts);
      if (!touched_[k][r]) {
        const GkSysEnvelope box = {ring.minX, ring.minY, ring.maxX, ring.maxY};
        const GkSysEnvelope &otherBox = shape_[o]->envelope;
        const bool strictlyInside = box.minx > otherBox.minx && box.miny > otherBox.miny && box.maxx < otherBox.maxx &&
                                    box.maxy < otherBox.maxy;
        if (strictlyInside && insideArea(o, pts[first])) {
          in = true;
          raiseFor(k, kB, kI, 1);
          if (ring.area < 0) partIn_[o] = partOut_[o] = true; /* a hole of this area inside the other */
        } else {
          out = true;
        }
        continue;
      }
      for (int32_t i = first; i < last; ++i) {
        same = same || (marks_[k][i] & kSameWaySegment);
        opposite = opposite || (marks_[k][i] & kOppositeSegment);
      }
      representativePoints(pts, marks_[k].data(), first, last, [&](const GkSysPoint &p, bool) {
        if (insideArea(o, p)) {
          in = true;
          raiseFor(k, kB, kI, 1);
        } else {
          out = true;
        }
      });
    }
    const bool verdictIn = !out && !opposite && (in || same);
    const bool verdictOut = !in && (out || (opposite && !same));
    somethingIn[k] = !verdictOut || partIn_[k];
    somethingOut[k] = !verdictIn || partOut_[k];
    /* A ring running against the other area's ring leaves its interior
     outside but not its boundary. */
    boundaryOut[k] = out || partOut_[k] || (!in && !out && !same && !opposite);
  }
  if (somethingIn[0] || somethingIn[1]) {
    raise(kI, kI, 2);
    word_ |= GK_REL_INTERIORS;
  }
  if (somethingIn[1] && !somethingOut[1]) word_ |= GK_REL_CONTAINS;
  if (somethingIn[0] && !somethingOut[0]) word_ |= GK_REL_WITHIN;
  if (somethingOut[0]) raise(kI, kE, 2);
  if (boundaryOut[0]) raise(kB, kE, 1);
  if (somethingOut[1]) raise(kE, kI, 2);
  if (boundaryOut[1]) raise(kE, kB, 1);
}

} // namespace gkops
