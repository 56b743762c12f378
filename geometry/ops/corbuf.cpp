/* Corridor buffer: every segment moved right by d, convex corners joined
   by template arcs, and the loops where offset pieces cross cut out while
   the outline is traced. */
#include "ops/corbuf.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "ops/arcs.h"
#include "ops/filter.h"
#include "ops/linsect.h"
#include "ops/point_util.h"

namespace {

using gkops::samePoint;
using Records = std::vector<GkCorridorRecord>;
using Points = std::vector<GkSysPoint>;

constexpr int64_t kMaxCoordinate = INT64_MAX;

struct Extremes {
  int64_t minx, miny, maxx, maxy;
  bool holds(const GkSysPoint &p) const { return p.x == minx || p.x == maxx || p.y == miny || p.y == maxy; }
};

Extremes extremesOf(const Points &p) {
  Extremes e{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const GkSysPoint &q : p) {
    e.minx = std::min(e.minx, q.x), e.miny = std::min(e.miny, q.y);
    e.maxx = std::max(e.maxx, q.x), e.maxy = std::max(e.maxy, q.y);
  }
  return e;
}

/* Offset records of one pass over the path `p` (forward or backward). */
void offsetPass(const Points &p, bool ring, bool forward, double d, const Extremes &ext, Records &records) {
  const int32_t n = static_cast<int32_t>(p.size());
  const auto at = [&](int32_t k) { return forward ? k : n - 1 - k; };
  for (int32_t k = 0; k + 1 < n; ++k) {
    const int32_t i = at(k), j = at(k + 1);
    GkSysPoint offset[2];
    GksGenParallelLine(&p[i], &p[j], d, offset);
    uint16_t kind = 2;
    if (k + 2 < n) kind = GksSideTest(&p[i], &p[j], &p[at(k + 2)]) > 0 ? 2 : 0;
    else if (ring) kind = GksSideTest(&p[i], &p[j], &p[1]) > 0 ? 2 : 0;
    records.push_back({0.0, offset[0], static_cast<uint32_t>(i), 1, 0});
    records.push_back({0.0, offset[1], static_cast<uint32_t>(j), kind,
                       static_cast<uint16_t>(kind == 2 && ext.holds(p[j]) ? 1 : 0)});
  }
}

class Tracer {
public:
  Tracer(const Records &r, const Points &p, const GkCircleTemplate &tmpl, GkSysPoint *out, int32_t maxpts,
         int32_t mode)
      : r_(r), p_(p), tmpl_(tmpl), out_(out), maxpts_(maxpts), mode_(mode), arcRoom_(tmpl.count / 2 + 3),
        arc_(static_cast<size_t>(tmpl.count) + 2) {}

  int32_t run() {
    const int32_t last = static_cast<int32_t>(r_.size()) - 1; /* the closing copy */
    out_[0] = r_[0].point;
    int32_t w = 0, windowEnd = -1;
    for (int32_t cur = 0; cur < last;) {
      if (cur >= windowEnd) windowEnd = newWindow(cur, last);
      const GkCorridorRecord &rec = r_[cur];
      if (rec.kind == 0) {
        if (w > 0) --w;
        ++cur;
        continue;
      }
      GkSysPoint target = r_[cur + 1].point;
      if (samePoint(out_[w], target)) {
        ++cur;
        continue;
      }
      int32_t jump = -1;
      const int32_t firstCandidate = rec.kind == 2 && r_[cur + 1].kind == 1 ? cur + 2 : cur + 1;
      const int32_t lastCandidate = std::min(windowEnd, last - 1);
      for (int32_t c = firstCandidate; c <= lastCandidate && !samePoint(out_[w], target); ++c) {
        if (r_[c].kind == 0) continue;
        if (!boxesMeet(element(cur, out_[w], target), element(c, r_[c].point, r_[c + 1].point))) continue;
        GkSysPoint hit;
        if (crossing(cur, out_[w], target, c, hit)) {
          target = hit;
          jump = c;
        } else if (mode_ == 1 && rec.kind == 1 && r_[c].kind == 1 && c == cur + 2) {
          const double gap = GksLineDistance(&target, &r_[c].point);
          if (GksLineDistance(&out_[w], &target) > gap && GksLineDistance(&r_[c].point, &r_[c + 1].point) > gap) {
            target = {(target.x + r_[c].point.x + 1) / 2, (target.y + r_[c].point.y + 1) / 2};
            jump = c;
          }
        }
      }
      if (rec.kind == 1) {
        if (w + 1 >= maxpts_) return GK_TOO_MANY_POINTS;
        out_[++w] = target;
      } else {
        if (maxpts_ - 1 - (w + 1) < arcRoom_) return GK_TOO_MANY_POINTS;
        const GkSysPoint centre = p_[rec.vertex];
        const int32_t n = GksTemplateArcSegment(&out_[w], &target, &centre, rec.radius, &tmpl_, arc_.data());
        if (n < arcRoom_) {
          for (int32_t k = 1; k < n; ++k) out_[++w] = arc_[k];
        } else {
          jump = -1;
        }
      }
      cur = jump >= 0 ? jump : cur + 1;
    }
    return w + 1;
  }

private:
  int32_t newWindow(int32_t cur, int32_t last) const {
    int32_t e = cur + 1;
    while (e < last && !r_[e].extreme) ++e;
    for (int32_t r = e - 1; r > cur; --r)
      if (r_[r].kind == 2 && GksSideTest(&p_[r_[cur].vertex], &p_[r_[e].vertex], &p_[r_[r].vertex]) < 0) e = r;
    return e;
  }

  GkArc arcOf(int32_t c, const GkSysPoint &from, const GkSysPoint &to) const {
    return {from, to, p_[r_[c].vertex], r_[c].radius};
  }

  GkSysEnvelope element(int32_t c, const GkSysPoint &from, const GkSysPoint &to) const {
    GkSysEnvelope box;
    if (r_[c].kind == 2) {
      const GkArc arc = arcOf(c, from, to);
      GksCalcPosarcEnvelope(&arc, &box);
    } else {
      box = {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    }
    return box;
  }

  static bool boxesMeet(const GkSysEnvelope &a, const GkSysEnvelope &b) {
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
  }

  /* The crossing that shortens the current element from `from` to `to`. */
  bool crossing(int32_t cur, const GkSysPoint &from, const GkSysPoint &to, int32_t c, GkSysPoint &hit) const {
    const GkSysPoint segA[2] = {from, to}, segB[2] = {r_[c].point, r_[c + 1].point};
    const bool arcA = r_[cur].kind == 2, arcB = r_[c].kind == 2;
    const GkArc a = arcOf(cur, from, to), b = arcOf(c, segB[0], segB[1]);
    GkSysPoint found[2];
    int32_t n;
    if (!arcA && !arcB) n = GksGetSect(segA, segB, found);
    else if (arcA && arcB) n = GksSectAA(&a, &b, found);
    else if (arcA) n = GksSectAL(segB, &a, found);
    else n = GksSectAL(segA, &b, found);
    if (n <= 0) return false;
    if (arcA || n == 1) {
      hit = found[0];
    } else {
      const double d0 = GksLineDistance(&from, &found[0]), d1 = GksLineDistance(&from, &found[1]);
      hit = d0 < d1 ? found[0] : found[1];
    }
    return true;
  }

  const Records &r_;
  const Points &p_;
  const GkCircleTemplate &tmpl_;
  GkSysPoint *out_;
  int32_t maxpts_;
  int32_t mode_;
  int32_t arcRoom_;
  std::vector<GkSysPoint> arc_;
};

/* The stadium of a two-point line: its four records with half circles. */
int32_t stadium(const Records &r, const Points &p, double d, const GkCircleTemplate &tmpl, GkSysPoint *out,
                int32_t maxpts) {
  std::vector<GkSysPoint> arc(static_cast<size_t>(tmpl.count) + 2);
  int32_t w = 0;
  out[0] = r[0].point;
  const struct {
    const GkSysPoint &from, &to, &centre;
  } caps[2] = {{r[1].point, r[2].point, p[1]}, {r[3].point, r[0].point, p[0]}};
  for (const auto &cap : caps) {
    if (w + 1 >= maxpts) return GK_TOO_MANY_POINTS;
    out[++w] = cap.from;
    const int32_t n = GksTemplateArcSegment(&cap.from, &cap.to, &cap.centre, d, &tmpl, arc.data());
    if (w + n - 1 >= maxpts) return GK_TOO_MANY_POINTS;
    for (int32_t k = 1; k < n; ++k) out[++w] = arc[k];
  }
  return w + 1;
}

int32_t corridor(const GkShape &part, double d, GkSysPoint *out, int32_t maxpts, const GkCircleTemplate &tmpl,
                 int32_t mode) {
  const int32_t kind = part.kind;
  const int64_t reach = static_cast<int64_t>(d);
  const GkSysEnvelope &env = part.envelope;
  if (env.minx < reach || env.miny < reach || kMaxCoordinate - env.maxx < reach || kMaxCoordinate - env.maxy < reach)
    return GK_CORRIDOR_OUT_OF_RANGE;
  if (kind == GK_SHAPE_POINT) {
    if (maxpts < tmpl.count + 1) return GK_TOO_MANY_POINTS;
    const GkSysPoint &c = part.points[0];
    const GkSysPoint start{c.x + static_cast<int64_t>(d + 0.5), c.y};
    std::vector<GkSysPoint> circle(static_cast<size_t>(tmpl.count) + 2);
    const int32_t n = GksTemplateArcSegment(&start, &start, &c, d, &tmpl, circle.data());
    if (n > maxpts) return GK_TOO_MANY_POINTS;
    std::copy(circle.begin(), circle.begin() + n, out);
    return n;
  }
  int32_t count = part.numPoints;
  bool ring = kind == GK_SHAPE_AREA;
  if (ring) {
    while (count > 1 && !samePoint(part.points[count - 1], part.points[0])) --count;
    if (count <= 3) return GK_BAD_SHAPE;
  } else if (count <= 1) {
    return GK_BAD_SHAPE;
  }
  const double size = static_cast<double>(std::max(env.maxx - env.minx, env.maxy - env.miny));
  const double tolerance = std::max(1.0, std::min(std::max(4.0, d / 100000.0), size / 10.0));
  Points p(static_cast<size_t>(count));
  const int32_t kept = GksFilter(part.points, count, p.data(), tolerance);
  if (kept < 0) return kept;
  p.resize(static_cast<size_t>(kept));
  const bool closedLine = !ring && kept > 1 && samePoint(p.front(), p.back());
  if (kept <= 1 || (ring && kept <= 3) || (closedLine && kept <= 3)) {
    p = {{env.minx, env.miny}, {env.maxx, env.maxy}};
    ring = false;
  } else if (closedLine) {
    const double area = GksShellArea(&p.front(), &p.back());
    if (area == 0) return GK_BAD_SHAPE;
    if (area < 0) std::reverse(p.begin() + 1, p.end() - 1);
    ring = true;
  }

  const Extremes ext = extremesOf(p);
  Records records;
  records.reserve((ring ? 2 : 4) * p.size() + 2);
  offsetPass(p, ring, true, d, ext, records);
  if (!ring) offsetPass(p, false, false, d, ext, records);
  if (records.size() < 4) return 0;
  if (records.size() == 4) return stadium(records, p, d, tmpl, out, maxpts);

  const auto firstExtreme = std::find_if(records.begin(), records.end(), [](const GkCorridorRecord &r) { return r.extreme; });
  if (firstExtreme != records.end()) std::rotate(records.begin(), firstExtreme, records.end());
  records.push_back(records.front());
  if (records.front().kind == 2) {
    /* Start on the outline's extreme point, splitting the arc there. */
    const GkSysPoint v = p[records.front().vertex];
    const int64_t out = static_cast<int64_t>(d + 0.5);
    GkSysPoint start = v;
    if (v.x == ext.minx) start.x -= out;
    else if (v.x == ext.maxx) start.x += out;
    else if (v.y == ext.miny) start.y -= out;
    else start.y += out;
    if (!samePoint(start, records.front().point)) {
      /* The old first record closes the ring, its arc ending on the start. */
      records.front().point = start;
      records.push_back(records.front());
    }
  }
  for (GkCorridorRecord &r : records)
    if (r.kind == 2) r.radius = GksLineDistance(&p[r.vertex], &r.point);
  return Tracer(records, p, tmpl, out, maxpts, mode).run();
}

} // namespace

int32_t GksCorBuf(const GkShape *part, double d, GkSysPoint *out, int32_t maxpts, const GkCircleTemplate *tmpl,
                  int32_t mode) {
  if (part == nullptr || part->points == nullptr || out == nullptr || tmpl == nullptr) return GK_NULL_ARGUMENT;
  if (part->kind != GK_SHAPE_POINT && part->kind != GK_SHAPE_SIMPLE_LINE && part->kind != GK_SHAPE_AREA)
    return GK_INVALID_KIND;
  if (!(d >= 1.0)) return GK_CORRIDOR_OUT_OF_RANGE;
  try {
    return corridor(*part, d, out, maxpts, *tmpl, mode);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
