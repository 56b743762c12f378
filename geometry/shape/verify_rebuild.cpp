// Rebuilding the rings of an area whose rings touch at vertices or share
// segments in opposite directions: the boundary is cut into pieces at the
// touching points, the pieces are linked around each vertex by angle so that
// every traced cycle bounds one face, each cycle is split at the vertices it
// passes twice into simple rings, and the rings are nested into parts and
// written back.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "ops/exact.h"
#include "ops/gmath.h"
#include "shape/gks_shape.h"
#include "shape/verify_context.h"

namespace gks
{
namespace
{

// One direction of a piece of ring boundary between two marked points.
struct HalfPiece {
  int32_t from; // index of the first point in walk order
  int32_t to;   // index of the last point in walk order
  int32_t key;  // index of the point after the piece's first stored point
  int32_t link = -1;
  bool forward; // runs in stored order
  bool used = false;
};

class Rebuilder
{
public:
  explicit Rebuilder(VerifyContext &ctx) : ctx_(ctx), shape_(*ctx.shape) {}

  GK_ERROR_CODE run()
  {
    cut_pieces();
    if (pieces_.empty())
      return GK_INTEGRITY_ERROR;
    GK_ERROR_CODE rc = link_vertices();
    if (rc == GK_SUCCESS)
      rc = trace_rings();
    if (rc == GK_SUCCESS)
      rc = assign_parts();
    if (rc == GK_SUCCESS)
      rc = write_back();
    return rc;
  }

private:
  const GkSysPoint &pt(int32_t i) const
  {
    return shape_.points[i];
  }
  bool equal(int32_t a, int32_t b) const
  {
    return GksSameXY(&pt(a), &pt(b)) &&
           (shape_.zValues == nullptr || shape_.zValues[a] == shape_.zValues[b]);
  }

  void add_piece(int32_t s, int32_t e)
  {
    pieces_.push_back(HalfPiece{s, e, s + 1, -1, true});
    pieces_.push_back(HalfPiece{e, s, s + 1, -1, false});
  }

  void cut_pieces()
  {
    const std::vector<uint8_t> &marks = ctx_.marks;
    for (const GkStagedRing &ring : ctx_.rings) {
      const auto f = static_cast<int32_t>(ring.firstPoint - shape_.points);
      const auto l = static_cast<int32_t>(ring.lastPoint - shape_.points);
      for (int32_t s = f; s < l;) {
        if (marks[s] == kMarkShared || marks[s] == kMarkSeparator) {
          ++s;
          continue;
        }
        int32_t e = s + 1;
        while (e < l && marks[e] == 0)
          ++e;
        if (equal(s, e) && e - s > 1) {
          add_piece(s, s + 1);
          add_piece(s + 1, e);
        } else {
          add_piece(s, e);
        }
        s = e;
      }
    }
  }

  // First step of a half-piece, for ordering around its start vertex.
  gkops::Direction direction(const HalfPiece &h) const
  {
    const int32_t next = h.forward ? h.from + 1 : h.from - 1;
    return {pt(next).x - pt(h.from).x, pt(next).y - pt(h.from).y};
  }

  GK_ERROR_CODE link_vertices()
  {
    std::vector<int32_t> order(pieces_.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = static_cast<int32_t>(i);
    auto less_point = [this](int32_t a, int32_t b) {
      return pt(a).x != pt(b).x ? pt(a).x < pt(b).x : pt(a).y < pt(b).y;
    };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      const HalfPiece &p = pieces_[a], &q = pieces_[b];
      if (!GksSameXY(&pt(p.from), &pt(q.from)))
        return less_point(p.from, q.from);
      if (!GksSameXY(&pt(p.to), &pt(q.to)))
        return less_point(p.to, q.to);
      return p.key < q.key;
    });
    for (size_t i = 0; i < order.size();) {
      size_t j = i + 1;
      while (j < order.size() &&
             GksSameXY(&pt(pieces_[order[i]].from), &pt(pieces_[order[j]].from))) {
        ++j;
      }
      if (j - i == 1)
        return GK_RING_NOT_CLOSED;
      if (j - i > 2) {
        std::stable_sort(order.begin() + static_cast<ptrdiff_t>(i),
                         order.begin() + static_cast<ptrdiff_t>(j), [this](int32_t a, int32_t b) {
                           return gkops::compareAngles(direction(pieces_[a]),
                                                       direction(pieces_[b])) > 0;
                         });
      }
      // Clockwise order: the piece after the reverse of an arriving piece keeps
      // the face on its left.
      for (size_t k = i; k < j; ++k) {
        pieces_[order[k]].link = order[k + 1 < j ? k + 1 : i];
      }
      i = j;
    }
    return GK_SUCCESS;
  }

  // Half-pieces come in pairs: forward at an even index, its reverse after it.
  static int32_t reverse_of(int32_t h)
  {
    return h ^ 1;
  }

  void append_point(int32_t i)
  {
    points_.push_back(pt(i));
    if (shape_.zValues)
      z_.push_back(shape_.zValues[i]);
    if (shape_.mValues)
      m_.push_back(shape_.mValues[i]);
  }

  // Writes one simple ring given by shape indexes (closing point not
  // included); rings without area are dropped.
  void add_ring(const std::vector<int32_t> &ring)
  {
    if (ring.size() < 3)
      return;
    const size_t begin = points_.size();
    for (const int32_t i : ring)
      append_point(i);
    append_point(ring.front());
    if (GksShellArea(&points_[begin], &points_.back()) == 0.0) {
      points_.resize(begin);
      if (shape_.zValues)
        z_.resize(begin);
      if (shape_.mValues)
        m_.resize(begin);
      return;
    }
    ringStarts_.push_back(begin);
  }

  // Splits a traced cycle at every vertex it passes twice into simple rings.
  void split_cycle(const std::vector<int32_t> &cycle)
  {
    std::vector<int32_t> path;
    std::map<std::pair<int64_t, int64_t>, size_t> seen;
    auto key = [this](int32_t i) { return std::make_pair(pt(i).x, pt(i).y); };
    for (size_t k = 0; k <= cycle.size(); ++k) {
      const int32_t i = cycle[k < cycle.size() ? k : 0];
      const auto found = seen.find(key(i));
      if (found == seen.end()) {
        seen.emplace(key(i), path.size());
        path.push_back(i);
        continue;
      }
      const size_t at = found->second;
      add_ring(std::vector<int32_t>(path.begin() + static_cast<ptrdiff_t>(at), path.end()));
      for (size_t j = at + 1; j < path.size(); ++j)
        seen.erase(key(path[j]));
      path.resize(at + 1);
    }
  }

  GK_ERROR_CODE trace_rings()
  {
    std::vector<int32_t> cycle;
    for (size_t start = 0; start < pieces_.size(); start += 2) {
      if (pieces_[start].used)
        continue;
      cycle.clear();
      auto h = static_cast<int32_t>(start);
      do {
        HalfPiece &piece = pieces_[h];
        if (!piece.forward)
          return GK_SHELLS_OVERLAP;
        if (piece.used)
          return GK_SHELLS_OVERLAP;
        piece.used = true;
        for (int32_t i = piece.from; i < piece.to; ++i)
          cycle.push_back(i);
        h = pieces_[reverse_of(h)].link;
      } while (h != static_cast<int32_t>(start));
      split_cycle(cycle);
    }
    if (ringStarts_.empty())
      return GK_INTEGRITY_ERROR;
    ringStarts_.push_back(points_.size());
    return GK_SUCCESS;
  }

  GK_ERROR_CODE assign_parts()
  {
    traced_.shape = ctx_.shape;
    for (size_t r = 0; r + 1 < ringStarts_.size(); ++r) {
      GkStagedRing ring{};
      ring.firstPoint = points_.data() + ringStarts_[r];
      ring.lastPoint = points_.data() + ringStarts_[r + 1] - 1;
      ring.area = GksShellArea(ring.firstPoint, ring.lastPoint);
      ring.ringKind = ring.area > 0.0 ? GK_RING_OUTER : GK_RING_HOLE;
      ring.index = static_cast<uint16_t>(r);
      traced_.rings.push_back(ring);
    }
    build_chains_and_blocks(traced_, points_.data(), nullptr);

    std::vector<GkStagedRing> &rings = traced_.rings;
    partOf_.assign(rings.size(), 0);
    const RingOrder byArea(rings);
    const std::vector<int32_t> &order = byArea.order();
    for (size_t k = order.size(); k-- > 0;) {
      const int32_t r = order[k];
      const int32_t c = byArea.find_container(rings, k, rings[r]);
      if (rings[r].ringKind == GK_RING_OUTER) {
        partOf_[r] = r + 1; // ordered by area below
        if (c >= 0 && rings[c].ringKind != GK_RING_HOLE)
          return GK_PARTS_OVERLAP;
      } else if (c >= 0 && rings[c].ringKind == GK_RING_OUTER) {
        partOf_[r] = partOf_[c];
      } else {
        rings[r].ringKind = GK_RING_DISCARDED;
      }
    }
    kept_.clear();
    for (size_t r = 0; r < rings.size(); ++r) {
      if (rings[r].ringKind != GK_RING_DISCARDED)
        kept_.push_back(static_cast<int32_t>(r));
    }
    // Parts from the largest down; parts of equal area in the order their
    // outer rings were traced, so rebuilding a rebuilt area changes nothing.
    std::stable_sort(kept_.begin(), kept_.end(), [&](int32_t a, int32_t b) {
      if (partOf_[a] != partOf_[b]) {
        const double outerA = rings[partOf_[a] - 1].area;
        const double outerB = rings[partOf_[b] - 1].area;
        if (outerA != outerB)
          return outerA > outerB;
        return partOf_[a] < partOf_[b];
      }
      return rings[a].area > rings[b].area;
    });
    return kept_.empty() ? GK_INTEGRITY_ERROR : GK_SUCCESS;
  }

  GK_ERROR_CODE write_back()
  {
    const std::vector<GkStagedRing> &rings = traced_.rings;
    std::vector<GkSysPoint> pts;
    std::vector<int64_t> zs, ms;
    GkSysEnvelope env{INT64_MAX, INT64_MAX, 0, 0};
    double area = 0.0;
    int32_t parts = 0;
    for (size_t k = 0; k < kept_.size(); ++k) {
      const GkStagedRing &ring = rings[kept_[k]];
      const bool startsPart = k == 0 || partOf_[kept_[k]] != partOf_[kept_[k - 1]];
      if (startsPart != (ring.ringKind == GK_RING_OUTER))
        return GK_INTEGRITY_ERROR;
      if (startsPart) {
        if (k > 0) {
          pts.push_back(GkSysPoint{GK_SEPARATOR_X, 0});
          if (shape_.zValues)
            zs.push_back(0);
          if (shape_.mValues)
            ms.push_back(GK_NO_MEASURE);
        }
        ++parts;
        env.minx = std::min(env.minx, ring.minX);
        env.miny = std::min(env.miny, ring.minY);
        env.maxx = std::max(env.maxx, ring.maxX);
        env.maxy = std::max(env.maxy, ring.maxY);
      }
      area += ring.area;
      const size_t from = static_cast<size_t>(ring.firstPoint - points_.data());
      const size_t to = static_cast<size_t>(ring.lastPoint - points_.data()) + 1;
      pts.insert(pts.end(), points_.begin() + from, points_.begin() + to);
      if (shape_.zValues)
        zs.insert(zs.end(), z_.begin() + from, z_.begin() + to);
      if (shape_.mValues)
        ms.insert(ms.end(), m_.begin() + from, m_.begin() + to);
    }
    const auto count = static_cast<int32_t>(pts.size());
    if (GksShapeAllocate(&shape_, count, 0, 0) != GK_SUCCESS)
      return GK_OUT_OF_MEMORY;
    std::copy(pts.begin(), pts.end(), shape_.points);
    if (shape_.zValues)
      std::copy(zs.begin(), zs.end(), shape_.zValues);
    if (shape_.mValues)
      std::copy(ms.begin(), ms.end(), shape_.mValues);
    shape_.numPoints = count;
    shape_.kind = parts > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
    shape_.envelope = env;
    shape_.area = area;
    return GK_SUCCESS;
  }

  VerifyContext &ctx_;
  GkShape &shape_;
  std::vector<HalfPiece> pieces_;
  std::vector<GkSysPoint> points_;
  std::vector<int64_t> z_;
  std::vector<int64_t> m_;
  std::vector<size_t> ringStarts_;
  VerifyContext traced_; // the traced rings with their chains and blocks
  std::vector<int32_t> partOf_;
  std::vector<int32_t> kept_;
};

} // namespace

GK_ERROR_CODE rebuild_rings(VerifyContext &ctx)
{
  Rebuilder rebuilder(ctx);
  return rebuilder.run();
}

} // namespace gks
