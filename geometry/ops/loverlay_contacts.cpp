/* Contacts between two lines: shared stretches marked at vertices and by
   cut points, crossings and touching points. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/loverlay_work.h"
#include "ops/point_util.h"

namespace gkops::loverlay {

Line::~Line() { std::free(staged.work); }

namespace {

/* One segment of one line during the pair examination. */
struct Seg {
  Line *line;
  int32_t first; /* index of the first point */
  int32_t ring;
  Vertex v0, v1;
};

class PairExaminer {
public:
  PairExaminer(Line &a, Line &b, bool threeD) : a_(a), b_(b), threeD_(threeD) {}

  GK_ERROR_CODE examine(const GkCompareHit &hit) {
    Seg sa = segment(a_, hit.segmentA, hit.ringA - a_.staged.rings);
    Seg sb = segment(b_, hit.segmentB, hit.ringB - b_.staged.rings);
    const int bits = (same(sb.v0, sa.v0) ? 1 : 0) | (same(sb.v1, sa.v0) ? 2 : 0) | (same(sb.v0, sa.v1) ? 4 : 0) |
                     (same(sb.v1, sa.v1) ? 8 : 0);
    if (threeD_ && (bits == 3 || bits == 5 || bits == 10 || bits == 12 || bits == 15)) return GK_INTEGRITY_ERROR;
    if (bits == 3 || bits == 12) {
      markStart(sb, true);
      return GK_SUCCESS;
    }
    if (bits == 5 || bits == 10) {
      markStart(sa, true);
      a_.contact[sa.first + 1] |= kEndsStretch;
      return GK_SUCCESS;
    }
    if (bits == 6 || bits == 9 || bits == 15) {
      markStart(sa, true);
      markStart(sb, true);
      a_.contact[sa.first + 1] |= kEndsStretch;
      return GK_SUCCESS;
    }
    if (same(sa.v0, sa.v1)) {
      if (onSegment(sa.v0, sb)) markStart(sa, true);
      return GK_SUCCESS;
    }
    if (same(sb.v0, sb.v1)) {
      if (onSegment(sb.v0, sa)) markStart(sb, true);
      return GK_SUCCESS;
    }
    if (overlap(sa, sb, bits)) return GK_SUCCESS;
    if (bits == 1 || bits == 2 || bits == 4 || bits == 8) {
      a_.contact[sa.first + ((bits & 3) ? 0 : 1)] |= kTouches;
      return GK_SUCCESS;
    }
    crossing(sa, sb);
    return GK_SUCCESS;
  }

private:
  Seg segment(Line &line, const GkSysPoint *first, ptrdiff_t ring) const {
    const int32_t i = static_cast<int32_t>(first - line.shape->points);
    return {&line, i, static_cast<int32_t>(ring), line.vertex(i), line.vertex(i + 1)};
  }

  bool same(const Vertex &p, const Vertex &q) const { return samePoint(p.p, q.p) && (!threeD_ || p.z == q.z); }

  bool onSegment(const Vertex &p, const Seg &s) const {
    const GkSysPoint ends[2] = {s.v0.p, s.v1.p};
    if (!threeD_) return GksPointOnLine(ends, &p.p) != 0;
    if (!inSegmentBox(p.p, s.v0.p, s.v1.p) || !inSpan(p.z, s.v0.z, s.v1.z)) return false;
    /* Interpolate along the longest axis and require the exact point. */
    const long double d[3] = {static_cast<long double>(s.v1.p.x) - s.v0.p.x,
                              static_cast<long double>(s.v1.p.y) - s.v0.p.y, static_cast<long double>(s.v1.z) - s.v0.z};
    const long double at[3] = {static_cast<long double>(p.p.x) - s.v0.p.x, static_cast<long double>(p.p.y) - s.v0.p.y,
                               static_cast<long double>(p.z) - s.v0.z};
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (std::fabs(d[k]) > std::fabs(d[axis])) axis = k;
    if (d[axis] == 0) return true;
    const long double t = at[axis] / d[axis];
    return roundAway(s.v0.p.x + t * d[0]) == p.p.x && roundAway(s.v0.p.y + t * d[1]) == p.p.y &&
           roundAway(s.v0.z + t * d[2]) == p.z;
  }

  void touch(const Seg &s) { s.line->touchedPath[s.ring] = true; }

  void markStart(const Seg &s, bool count) {
    s.line->sharedMark[s.first] = kStretchStart;
    if (count) ++s.line->shareCount[s.first];
    touch(s);
  }

  void addCut(const Seg &s, const Vertex &at, uint8_t kind, int32_t count) {
    s.line->cuts.push_back({s.first, at.p, at.z, -1, threeD_, count, kind});
  }

  static long double along(const Seg &s, const Vertex &p) {
    const long double dx = static_cast<long double>(p.p.x) - s.v0.p.x, dy = static_cast<long double>(p.p.y) - s.v0.p.y;
    return dx * dx + dy * dy;
  }

  /* Marks the collinear stretch two segments share; false when they do not
     overlap. */
  bool overlap(const Seg &sa, const Seg &sb, int bits) {
    const bool b0OnA = onSegment(sb.v0, sa), b1OnA = onSegment(sb.v1, sa);
    const bool a0OnB = onSegment(sa.v0, sb), a1OnB = onSegment(sa.v1, sb);
    bool overlapping;
    const Vertex *sharedEnd = nullptr;
    switch (bits) {
    case 1: overlapping = b1OnA || a1OnB, sharedEnd = &sa.v0; break;
    case 2: overlapping = b0OnA || a1OnB, sharedEnd = &sa.v0; break;
    case 4: overlapping = b1OnA || a0OnB, sharedEnd = &sa.v1; break;
    case 8: overlapping = b0OnA || a0OnB, sharedEnd = &sa.v1; break;
    case 0: {
      const int onA = b0OnA + b1OnA, onB = a0OnB + a1OnB;
      overlapping = (onA == 1 && onB == 1) || onA == 2 || onB == 2;
      break;
    }
    default: overlapping = false;
    }
    if (!overlapping) return false;
    /* The stretch runs between the ends that lie on both segments. */
    std::vector<Vertex> ends;
    if (b0OnA) ends.push_back(sb.v0);
    if (b1OnA) ends.push_back(sb.v1);
    if (a0OnB) ends.push_back(sa.v0);
    if (a1OnB) ends.push_back(sa.v1);
    markStretch(sa, ends, sharedEnd, true);
    markStretch(sb, ends, sharedEnd, false);
    return true;
  }

  void markStretch(const Seg &s, const std::vector<Vertex> &ends, const Vertex *sharedEnd, bool isA) {
    const auto nearer = [&](const Vertex &p, const Vertex &q) { return along(s, p) < along(s, q); };
    const Vertex start = *std::min_element(ends.begin(), ends.end(), nearer);
    const Vertex end = *std::max_element(ends.begin(), ends.end(), nearer);
    const bool fromFirst = same(start, s.v0), toLast = same(end, s.v1);
    if (fromFirst) {
      const bool whole = toLast && sharedEnd != nullptr && same(s.v1, *sharedEnd);
      markStart(s, !whole);
    } else {
      addCut(s, start, kStretchStart, 1);
      touch(s);
    }
    if (!toLast) {
      addCut(s, end, kStretchEnd, 0);
      touch(s);
    } else if (isA) {
      /* The end of a shared stretch is never a crossing point. */
      a_.contact[s.first + 1] |= kEndsStretch;
    }
  }

  void crossing(const Seg &sa, const Seg &sb) {
    Vertex at{};
    if (threeD_) {
      const GkSegment3D a3{sa.v0.p.x, sa.v0.p.y, sa.v0.z, sa.v1.p.x, sa.v1.p.y, sa.v1.z};
      const GkSegment3D b3{sb.v0.p.x, sb.v0.p.y, sb.v0.z, sb.v1.p.x, sb.v1.p.y, sb.v1.z};
      int64_t out[3];
      if (GksLSect3D(&a3, &b3, out) != 1) return;
      at = {{out[0], out[1]}, out[2], -1};
    } else {
      const GkSysPoint sA[2] = {sa.v0.p, sa.v1.p}, sB[2] = {sb.v0.p, sb.v1.p};
      if (GksLinSect(sA, sB, &at.p) != 1) return;
    }
    if (same(at, sa.v0) || same(at, sa.v1)) {
      a_.contact[sa.first + (same(at, sa.v0) ? 0 : 1)] |= kTouches;
    } else {
      addCut(sa, at, kCrossing, 0);
      touch(sa);
    }
    if (!same(at, sb.v0) && !same(at, sb.v1)) {
      addCut(sb, at, kCrossing, 0);
      touch(sb);
    }
  }

  Line &a_;
  Line &b_;
  bool threeD_;
};

int32_t onPair(GkCompareHit *hit) {
  return static_cast<PairExaminer *>(hit->userData)->examine(*hit);
}

long double length(const Vertex &p, const Vertex &q, bool threeD) {
  const long double dx = static_cast<long double>(q.p.x) - p.p.x, dy = static_cast<long double>(q.p.y) - p.p.y;
  const long double dz = threeD ? static_cast<long double>(q.z) - p.z : 0.0L;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int64_t interpolate(int64_t base, int64_t next, long double r) {
  const long double step = (static_cast<long double>(next) - base) * r;
  return static_cast<int64_t>(step < 0 ? base + step - 0.5L : base + step + 0.5L);
}

} // namespace

GK_ERROR_CODE findContacts(Line &a, Line &b, bool threeD) {
  PairExaminer examiner(a, b, threeD);
  return GksCompareShapes(&a.staged, &b.staged, onPair, 1, &examiner);
}

void completeCuts(Line &line, bool threeD) {
  for (Cut &cut : line.cuts) {
    const Vertex v0 = line.vertex(cut.segment), v1 = line.vertex(cut.segment + 1);
    const Vertex at{cut.p, cut.z, -1};
    const long double whole = length(v0, v1, threeD);
    const long double r = whole > 0 ? length(v0, at, threeD) / whole : 0.0L;
    if (line.hasM() && v0.m != -1 && v1.m != -1) cut.m = interpolate(v0.m, v1.m, r);
    if (line.hasZ() && !cut.zKnown) cut.z = interpolate(v0.z, v1.z, r);
  }
  auto distance = [&](const Cut &c) {
    const Vertex v0 = line.vertex(c.segment);
    const long double dx = static_cast<long double>(c.p.x) - v0.p.x, dy = static_cast<long double>(c.p.y) - v0.p.y;
    const long double dz = threeD ? static_cast<long double>(c.z) - v0.z : 0.0L;
    return dx * dx + dy * dy + dz * dz;
  };
  std::stable_sort(line.cuts.begin(), line.cuts.end(), [&](const Cut &x, const Cut &y) {
    if (x.segment != y.segment) return x.segment < y.segment;
    const long double dx = distance(x), dy = distance(y);
    if (dx != dy) return dx < dy;
    return x.kind > y.kind;
  });
}

} // namespace gkops::loverlay
