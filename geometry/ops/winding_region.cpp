/* The winding region: the faces of the noded graph get their winding
   numbers by a walk across its edges from the outer face of each connected
   piece (whose number a ray from its leftmost node counts), and the edges
   with a face of number 1 or more on their left only are chained into
   rings, turning as sharply as possible so rings meeting at a node stay
   apart. */
#include "ops/winding_region.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ops/envelope_util.h"
#include "ops/exact.h"
#include "ops/point_util.h"
#include "ops/winding_work.h"

namespace gkops
{

namespace
{

constexpr int32_t kUnset = INT32_MIN;

struct Ring {
  ScratchVector<GkSysPoint> points; /* closed */
  double area;
  GkSysEnvelope box;
  int32_t parent = -1;
};

class Faces
{
public:
  explicit Faces(const WindingGraph &g) : g_(g)
  {
    const size_t halves = g.edges.size() * 2;
    ScratchVector<int32_t> count(g.nodes.size() + 1, 0);
    for (size_t h = 0; h < halves; ++h)
      ++count[static_cast<size_t>(origin(static_cast<int32_t>(h))) + 1];
    for (size_t v = 0; v < g.nodes.size(); ++v)
      count[v + 1] += count[v];
    start_ = count;
    around_.resize(halves);
    for (size_t h = 0; h < halves; ++h)
      around_[static_cast<size_t>(count[static_cast<size_t>(origin(static_cast<int32_t>(h)))]++)] =
          static_cast<int32_t>(h);
    place_.resize(halves);
    ScratchVector<Direction> directions(halves);
    for (size_t h = 0; h < halves; ++h)
      directions[h] = direction(static_cast<int32_t>(h));
    for (size_t v = 0; v < g.nodes.size(); ++v) {
      if (start_[v + 1] - start_[v] < 2) {
        if (start_[v + 1] > start_[v])
          place_[static_cast<size_t>(around_[static_cast<size_t>(start_[v])])] = start_[v];
        continue;
      }
      const auto first = around_.begin() + start_[v], last = around_.begin() + start_[v + 1];
      std::sort(first, last, [&](int32_t a, int32_t b) {
        return compareAngles(directions[static_cast<size_t>(a)], directions[static_cast<size_t>(b)]) < 0;
      });
      for (auto it = first; it != last; ++it)
        place_[static_cast<size_t>(*it)] = static_cast<int32_t>(it - around_.begin());
    }
    face_.assign(halves, -1);
    faceFirst_.reserve(g.edges.size() + 1);
    for (size_t h = 0; h < halves; ++h) {
      if (face_[h] >= 0)
        continue;
      const int32_t id = static_cast<int32_t>(faceFirst_.size());
      faceFirst_.push_back(static_cast<int32_t>(h));
      int32_t cur = static_cast<int32_t>(h);
      do {
        face_[static_cast<size_t>(cur)] = id;
        cur = next(cur);
      } while (cur != static_cast<int32_t>(h));
    }
    windings();
  }

  /* Whether the region lies left of h and not right of it. */
  bool bounds(int32_t h) const
  {
    return inside(h) && !inside(h ^ 1);
  }
  size_t halves() const
  {
    return face_.size();
  }
  int32_t origin(int32_t h) const
  {
    const WindingEdge &e = g_.edges[static_cast<size_t>(h >> 1)];
    return (h & 1) ? e.to : e.from;
  }
  /* The next half-edge of the region's boundary after h. */
  int32_t nextBoundary(int32_t h) const
  {
    int32_t cur = h ^ 1;
    do
      cur = clockwise(cur);
    while (!bounds(cur));
    return cur;
  }

private:
  int32_t target(int32_t h) const
  {
    return origin(h ^ 1);
  }
  int32_t weight(int32_t h) const
  {
    const int32_t w = g_.edges[static_cast<size_t>(h >> 1)].weight;
    return (h & 1) ? -w : w;
  }
  /* The point after h's origin along its edge. */
  const GkSysPoint &second(int32_t h) const
  {
    const WindingEdge &e = g_.edges[static_cast<size_t>(h >> 1)];
    if (e.viaCount == 0)
      return g_.nodes[static_cast<size_t>(target(h))];
    return g_.via[static_cast<size_t>((h & 1) ? e.viaFirst + e.viaCount - 1 : e.viaFirst)];
  }
  Direction direction(int32_t h) const
  {
    const GkSysPoint &a = g_.nodes[static_cast<size_t>(origin(h))], &b = second(h);
    return {b.x - a.x, b.y - a.y};
  }
  /* The half-edge leaving the same node next clockwise. */
  int32_t clockwise(int32_t h) const
  {
    const size_t v = static_cast<size_t>(origin(h));
    const int32_t p = place_[static_cast<size_t>(h)];
    return around_[static_cast<size_t>(p == start_[v] ? start_[v + 1] - 1 : p - 1)];
  }
  /* The half-edge after h round the face on its left. */
  int32_t next(int32_t h) const
  {
    return clockwise(h ^ 1);
  }
  bool inside(int32_t h) const
  {
    return winding_[static_cast<size_t>(face_[static_cast<size_t>(h)])] >= 1;
  }

  /* Calls f(p, q) for each straight piece of e, from e.from to e.to. */
  template <class F> void forEachPiece(const WindingEdge &e, F f) const
  {
    const GkSysPoint *p = &g_.nodes[static_cast<size_t>(e.from)];
    for (int32_t k = 0; k < e.viaCount; ++k) {
      const GkSysPoint *q = &g_.via[static_cast<size_t>(e.viaFirst + k)];
      f(*p, *q);
      p = q;
    }
    f(*p, g_.nodes[static_cast<size_t>(e.to)]);
  }

  /* The pieces of the edges by horizontal bands of their y extent, so a
     ray meets only the pieces of its band. */
  struct Piece {
    GkSysPoint p, q;
    int32_t weight;
  };
  void buildBands()
  {
    ScratchVector<Piece> pieces;
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (const WindingEdge &e : g_.edges)
      forEachPiece(e, [&](const GkSysPoint &p, const GkSysPoint &q) {
        if (p.y != q.y) {
          pieces.push_back({p, q, e.weight});
          low = std::min({low, p.y, q.y});
          high = std::max({high, p.y, q.y});
        }
      });
    bandLow_ = low;
    const int32_t bands = std::clamp(static_cast<int32_t>(std::sqrt(static_cast<double>(pieces.size()))), 1, 4096);
    bandScale_ = pieces.empty() ? 0 : bands / (static_cast<double>(high - low) + 1);
    bandStart_.assign(static_cast<size_t>(bands) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
      ScratchVector<int32_t> fill(bandStart_.begin(), bandStart_.end() - 1);
      for (const Piece &piece : pieces) {
        const int32_t b0 = band(std::min(piece.p.y, piece.q.y)), b1 = band(std::max(piece.p.y, piece.q.y));
        for (int32_t b = b0; b <= b1; ++b) {
          if (pass == 0)
            ++bandStart_[static_cast<size_t>(b) + 1];
          else
            bandPieces_[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = piece;
        }
      }
      if (pass == 0) {
        for (size_t b = 0; b + 1 < bandStart_.size(); ++b)
          bandStart_[b + 1] += bandStart_[b];
        bandPieces_.resize(static_cast<size_t>(bandStart_.back()));
      }
    }
  }
  int32_t band(int64_t y) const
  {
    const double b = std::floor(static_cast<double>(y - bandLow_) * bandScale_);
    return static_cast<int32_t>(std::clamp(b, 0.0, static_cast<double>(bandStart_.size()) - 2));
  }

  /* The winding number just left of node v, counted along a ray to -x:
     for the first few rays over all edges, then over the pieces of the
     ray's band. */
  int32_t rayWinding(const GkSysPoint &v)
  {
    if (++rays_ <= 4) {
      int32_t w = 0;
      for (const WindingEdge &e : g_.edges)
        forEachPiece(e, [&](const GkSysPoint &p, const GkSysPoint &q) {
          if (p.y <= v.y && v.y < q.y && orient(p, q, v) < 0)
            w -= e.weight;
          else if (q.y <= v.y && v.y < p.y && orient(p, q, v) > 0)
            w += e.weight;
        });
      return w;
    }
    if (bandStart_.empty())
      buildBands();
    int32_t w = 0;
    const size_t b = static_cast<size_t>(band(v.y));
    for (int32_t i = bandStart_[b]; i < bandStart_[b + 1]; ++i) {
      const Piece &piece = bandPieces_[static_cast<size_t>(i)];
      const GkSysPoint &p = piece.p, &q = piece.q;
      if (p.y <= v.y && v.y < q.y && orient(p, q, v) < 0)
        w -= piece.weight;
      else if (q.y <= v.y && v.y < p.y && orient(p, q, v) > 0)
        w += piece.weight;
    }
    return w;
  }

  void windings()
  {
    winding_.assign(faceFirst_.size(), kUnset);
    ScratchVector<int32_t> queue;
    queue.reserve(faceFirst_.size());
    for (size_t v = 0; v < g_.nodes.size(); ++v) {
      const int32_t first = start_[v], last = start_[v + 1];
      if (first == last || winding_[static_cast<size_t>(face_[static_cast<size_t>(around_[static_cast<size_t>(first)])])] != kUnset)
        continue;
      /* The face left of the last half-edge pointing up (else of the last
         one) holds the ray from v to -x, just above it. */
      int32_t outer = around_[static_cast<size_t>(last - 1)];
      for (int32_t k = first; k < last; ++k) {
        const Direction d = direction(around_[static_cast<size_t>(k)]);
        if (d.dy > 0 || (d.dy == 0 && d.dx > 0))
          outer = around_[static_cast<size_t>(k)];
      }
      const int32_t f = face_[static_cast<size_t>(outer)];
      winding_[static_cast<size_t>(f)] = rayWinding(g_.nodes[v]);
      queue.push_back(f);
      while (!queue.empty()) {
        const int32_t face = queue.back();
        queue.pop_back();
        const int32_t begin = faceFirst_[static_cast<size_t>(face)];
        int32_t h = begin;
        do {
          const size_t other = static_cast<size_t>(face_[static_cast<size_t>(h ^ 1)]);
          if (winding_[other] == kUnset) {
            winding_[other] = winding_[static_cast<size_t>(face)] - weight(h);
            queue.push_back(static_cast<int32_t>(other));
          }
          h = next(h);
        } while (h != begin);
      }
    }
  }

  const WindingGraph &g_;
  ScratchVector<int32_t> start_;
  ScratchVector<int32_t> around_;
  ScratchVector<int32_t> place_;
  ScratchVector<int32_t> face_;
  ScratchVector<int32_t> faceFirst_;
  ScratchVector<int32_t> winding_;
  int32_t rays_ = 0;
  int64_t bandLow_ = 0;
  double bandScale_ = 0;
  ScratchVector<int32_t> bandStart_;
  ScratchVector<Piece> bandPieces_;
};

/* The signed area of a closed ring within its box; coordinates within
   32 bits give each term in 64. */
double ringArea(const ScratchVector<GkSysPoint> &ring, const GkSysEnvelope &box)
{
  constexpr int64_t kHalf = int64_t{1} << 31;
  Wide twice = 0;
  if (box.minx >= -kHalf && box.miny >= -kHalf && box.maxx < kHalf && box.maxy < kHalf) {
    for (size_t i = 0; i + 1 < ring.size(); ++i)
      twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  } else {
    for (size_t i = 0; i + 1 < ring.size(); ++i)
      twice += Wide{ring[i].x} * ring[i + 1].y - Wide{ring[i + 1].x} * ring[i].y;
  }
  return static_cast<double>(twice) / 2;
}

/* The closed ring `traced` without the points it passes straight
   through, but those `pinned` (where another boundary touches the ring). */
template <class Pinned>
void dropStraightNodes(const ScratchVector<GkSysPoint> &traced, ScratchVector<GkSysPoint> &kept, Pinned pinned)
{
  kept.reserve(traced.size());
  for (auto it = traced.begin(); it + 1 != traced.end(); ++it) {
    const GkSysPoint &p = *it;
    while (kept.size() >= 2 && orient(kept[kept.size() - 2], kept.back(), p) == 0 && !pinned(kept.back()))
      kept.pop_back();
    kept.push_back(p);
  }
  while (kept.size() >= 3 && orient(kept[kept.size() - 2], kept.back(), kept[0]) == 0 && !pinned(kept.back()))
    kept.pop_back();
  while (kept.size() >= 3 && orient(kept.back(), kept[0], kept[1]) == 0 && !pinned(kept[0]))
    kept.erase(kept.begin());
  kept.push_back(kept.front());
}

ScratchVector<Ring> traceRings(const WindingGraph &g, const Faces &faces)
{
  ScratchVector<Ring> rings;
  ScratchVector<uint8_t> used(faces.halves(), 0);
  /* How many boundary half-edges leave each node, up to two. */
  ScratchVector<uint8_t> passes(g.nodes.size(), 0);
  for (size_t h = 0; h < faces.halves(); ++h)
    if (faces.bounds(static_cast<int32_t>(h))) {
      uint8_t &count = passes[static_cast<size_t>(faces.origin(static_cast<int32_t>(h)))];
      count = std::min<uint8_t>(count + 1, 2);
    }
  const auto touched = [&](const GkSysPoint &p) {
    const auto at = std::lower_bound(g.nodes.begin(), g.nodes.end(), p, [](const GkSysPoint &a, const GkSysPoint &b) {
      return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return at != g.nodes.end() && samePoint(*at, p) && passes[static_cast<size_t>(at - g.nodes.begin())] > 1;
  };
  ScratchVector<GkSysPoint> traced;
  traced.reserve(g.nodes.size() + g.via.size() + 1);
  for (size_t h = 0; h < faces.halves(); ++h) {
    const int32_t first = static_cast<int32_t>(h);
    if (used[h] || !faces.bounds(first))
      continue;
    traced.clear();
    int32_t cur = first;
    do {
      used[static_cast<size_t>(cur)] = 1;
      traced.push_back(g.nodes[static_cast<size_t>(faces.origin(cur))]);
      const WindingEdge &e = g.edges[static_cast<size_t>(cur >> 1)];
      for (int32_t k = 0; k < e.viaCount; ++k) {
        const int32_t at = (cur & 1) ? e.viaFirst + e.viaCount - 1 - k : e.viaFirst + k;
        traced.push_back(g.via[static_cast<size_t>(at)]);
      }
      cur = faces.nextBoundary(cur);
    } while (cur != first);
    traced.push_back(traced.front());
    Ring ring;
    dropStraightNodes(traced, ring.points, touched);
    if (ring.points.size() < 4)
      continue;
    ring.box = {ring.points[0].x, ring.points[0].y, ring.points[0].x, ring.points[0].y};
    for (const GkSysPoint &p : ring.points)
      widenBox(ring.box, p);
    ring.area = ringArea(ring.points, ring.box);
    rings.push_back(std::move(ring));
  }
  return rings;
}

/* Whether the point (x2 / 2, y2 / 2), on no edge, lies inside the ring. */
bool holdsHalfPoint(const ScratchVector<GkSysPoint> &ring, Wide x2, Wide y2)
{
  bool in = false;
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    const Wide ax = 2 * Wide{ring[i].x}, ay = 2 * Wide{ring[i].y};
    const Wide bx = 2 * Wide{ring[i + 1].x}, by = 2 * Wide{ring[i + 1].y};
    if ((ay > y2) != (by > y2)) {
      const Wide side = crossOf(bx - ax, by - ay, x2 - ax, y2 - ay);
      if ((side > 0) == (by > ay))
        in = !in;
    }
  }
  return in;
}

/* Each hole into the smallest outer ring holding the middle of its first
   edge, which lies on no other ring. */
void nest(ScratchVector<Ring> &rings, ScratchVector<size_t> &outers)
{
  for (size_t i = 0; i < rings.size(); ++i)
    if (rings[i].area > 0)
      outers.push_back(i);
  std::sort(outers.begin(), outers.end(), [&](size_t a, size_t b) { return rings[a].area < rings[b].area; });
  for (Ring &hole : rings) {
    if (hole.area > 0)
      continue;
    const Wide x2 = Wide{hole.points[0].x} + hole.points[1].x, y2 = Wide{hole.points[0].y} + hole.points[1].y;
    for (const size_t o : outers) {
      if (boxHolds(rings[o].box, hole.box) && holdsHalfPoint(rings[o].points, x2, y2)) {
        hole.parent = static_cast<int32_t>(o);
        break;
      }
    }
  }
}

} // namespace

GK_ERROR_CODE windingRegion(const ClosedPaths &paths, GkShape &result, int32_t maxpts)
{
  WindingGraph graph;
  buildWindingGraph(paths, graph);
  ScratchVector<Ring> rings;
  if (!graph.edges.empty()) {
    const Faces faces(graph);
    rings = traceRings(graph, faces);
  }
  ScratchVector<size_t> outers;
  nest(rings, outers);
  ScratchVector<ScratchVector<size_t>> holes(rings.size());
  for (size_t i = 0; i < rings.size(); ++i)
    if (rings[i].parent >= 0)
      holes[static_cast<size_t>(rings[i].parent)].push_back(i);

  int64_t total = 0;
  for (const size_t o : outers) {
    total += static_cast<int64_t>(rings[o].points.size()) + 1;
    for (const size_t h : holes[o])
      total += static_cast<int64_t>(rings[h].points.size());
  }
  result.numPoints = 0;
  result.kind = GK_SHAPE_NIL;
  result.envelope = {INT64_MAX, INT64_MAX, 0, 0};
  result.area = 0;
  if (outers.empty())
    return GK_SUCCESS;
  if (total - 1 > maxpts)
    return GK_TOO_MANY_POINTS;
  GkSysPoint *out = result.points;
  GkSysEnvelope box = rings[outers.back()].box;
  double area = 0;
  for (size_t k = outers.size(); k-- > 0;) {
    const size_t o = outers[k];
    if (k + 1 < outers.size())
      *out++ = {-1, 0};
    out = std::copy(rings[o].points.begin(), rings[o].points.end(), out);
    area += rings[o].area;
    widenBox(box, rings[o].box);
    for (const size_t h : holes[o]) {
      out = std::copy(rings[h].points.begin(), rings[h].points.end(), out);
      area += rings[h].area;
    }
  }
  result.numPoints = static_cast<int32_t>(out - result.points);
  result.kind = outers.size() > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
  result.envelope = box;
  result.area = area;
  return GK_SUCCESS;
}

} // namespace gkops
