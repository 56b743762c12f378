/* Noding of closed paths by snap rounding: the proper crossings of their
   segments, found through a uniform grid, are rounded to the grid; every
   vertex and rounded crossing makes its pixel hot, and every segment is
   bent through the centres of all the hot pixels it passes, so no two
   pieces cross. Pieces joining the same two nodes are merged into one edge
   whose weight is their count, each counted against its direction. A
   vertex alone in its pixel that no other segment comes near is no node:
   it stays a point along the edge of its path. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ops/chain_grid.h"
#include "ops/envelope_util.h"
#include "ops/exact.h"
#include "ops/key_sort.h"
#include "ops/point_util.h"
#include "ops/snap_round.h"
#include "ops/winding_work.h"

namespace gkops
{

namespace
{

/* How close the centre h lies to the segment a-b, h inside its box
   widened by one: 0 farther than half a pixel's diagonal from its line
   (0.71 leaves room for the rounding of doubles), 2 within 0.49 of a
   point of the segment (so inside the pixel), else 1. */
int nearness(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h)
{
  const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
  const double hx = static_cast<double>(h.x - a.x), hy = static_cast<double>(h.y - a.y);
  const double cross = dx * hy - dy * hx, squared = dx * dx + dy * dy;
  if (cross * cross > 0.5041 * squared)
    return 0;
  const double along = dx * hx + dy * hy;
  return cross * cross < 0.2401 * squared && along > 0 && along < squared ? 2 : 1;
}

bool boxesOverlap(const PathSegment &s, const PathSegment &t)
{
  return std::min(s.a.x, s.b.x) <= std::max(t.a.x, t.b.x) &&
         std::min(t.a.x, t.b.x) <= std::max(s.a.x, s.b.x) &&
         std::min(s.a.y, s.b.y) <= std::max(t.a.y, t.b.y) &&
         std::min(t.a.y, t.b.y) <= std::max(s.a.y, s.b.y);
}

bool segmentBoxNear(const PathSegment &s, const GkSysPoint &h)
{
  return std::min(s.a.x, s.b.x) - 1 <= h.x && h.x <= std::max(s.a.x, s.b.x) + 1 &&
         std::min(s.a.y, s.b.y) - 1 <= h.y && h.y <= std::max(s.a.y, s.b.y) + 1;
}

int sign(int64_t v)
{
  return (v > 0) - (v < 0);
}

GkSysEnvelope boxOf(const PathSegment &s)
{
  return {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)};
}

GkSysEnvelope widened(const GkSysEnvelope &b, int64_t by)
{
  return {b.minx - by, b.miny - by, b.maxx + by, b.maxy + by};
}

class Noder
{
public:
  Noder(const ClosedPaths &paths, WindingGraph &graph) : graph_(graph)
  {
    segments_.reserve(paths.points.size());
    next_.reserve(paths.points.size());
    chains_.reserve(paths.points.size() / 8 + paths.starts.size());
    for (size_t p = 0; p < paths.starts.size(); ++p) {
      const size_t first = static_cast<size_t>(paths.starts[p]);
      const size_t end =
          p + 1 < paths.starts.size() ? static_cast<size_t>(paths.starts[p + 1]) : paths.points.size();
      int sx = 0, sy = 0;
      bool open = false;
      for (size_t i = first; i + 1 < end; ++i) {
        const GkSysPoint &a = paths.points[i], &b = paths.points[i + 1];
        if (samePoint(a, b))
          continue;
        const int dx = sign(b.x - a.x), dy = sign(b.y - a.y);
        if (open && ((sx != 0 && dx != 0 && dx != sx) || (sy != 0 && dy != 0 && dy != sy))) {
          closeChain(sx, sy);
          open = false;
        }
        if (!open) {
          const int32_t next = static_cast<int32_t>(segments_.size());
          chains_.push_back({next, next, {}, false, false});
          sx = sy = 0;
          open = true;
        }
        sx = sx != 0 ? sx : dx;
        sy = sy != 0 ? sy : dy;
        chains_.back().last = static_cast<int32_t>(segments_.size());
        segments_.push_back({a, b});
      }
      if (open)
        closeChain(sx, sy);
      const int32_t pathFirst = static_cast<int32_t>(next_.size());
      for (size_t i = next_.size(); i < segments_.size(); ++i)
        next_.push_back(static_cast<int32_t>(i) + 1);
      if (static_cast<int32_t>(next_.size()) > pathFirst) {
        next_.back() = pathFirst;
        pathStarts_.push_back(pathFirst);
      }
    }
  }

  void run()
  {
    if (segments_.empty())
      return;
    const ChainGrid grid(segments_, chains_);
    findHotPixels(grid);
    cutSegments(grid);
    mergePieces();
    joinRuns();
  }

private:
  void closeChain(int sx, int sy)
  {
    MonotoneChain &c = chains_.back();
    const GkSysPoint &a = segments_[static_cast<size_t>(c.first)].a, &b = segments_[static_cast<size_t>(c.last)].b;
    c.box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    c.fallingX = sx < 0;
    c.fallingY = sy < 0;
  }

  /* The first segment of c from `from` on that `below` is false for, when
     it holds for a run of the chain's first segments. */
  template <class Below> int32_t firstNotBelow(const MonotoneChain &c, int32_t from, Below below) const
  {
    int32_t low = from;
    if (c.last - from < 8) {
      while (low <= c.last && below(segments_[static_cast<size_t>(low)]))
        ++low;
      return low;
    }
    for (int32_t count = c.last + 1 - low; count > 0;) {
      const int32_t half = count / 2;
      const bool isBelow = below(segments_[static_cast<size_t>(low + half)]);
      low = isBelow ? low + half + 1 : low;
      count = isBelow ? count - half - 1 : half;
    }
    return low;
  }

  /* Calls f(segment) for the segments of c whose box meets the box: along
     the chain x and y each rise (or each fall), so they are a run found
     by bisection on either axis. */
  template <class F> void segmentsIn(const MonotoneChain &c, const GkSysEnvelope &box, F f) const
  {
    /* Coordinates made to rise along the chain, and the box in them. */
    const auto keyX = [&](const GkSysPoint &p) { return c.fallingX ? -p.x : p.x; };
    const auto keyY = [&](const GkSysPoint &p) { return c.fallingY ? -p.y : p.y; };
    const int64_t loX = c.fallingX ? -box.maxx : box.minx, hiX = c.fallingX ? -box.minx : box.maxx;
    const int64_t loY = c.fallingY ? -box.maxy : box.miny, hiY = c.fallingY ? -box.miny : box.maxy;
    int32_t i = firstNotBelow(c, c.first, [&](const PathSegment &s) { return keyX(s.b) < loX; });
    i = firstNotBelow(c, i, [&](const PathSegment &s) { return keyY(s.b) < loY; });
    for (; i <= c.last; ++i) {
      const GkSysPoint &a = segments_[static_cast<size_t>(i)].a;
      if (keyX(a) > hiX || keyY(a) > hiY)
        break;
      f(i);
    }
  }

  /* Points of the segments' box as keys ordered by x, then y, in as few
     bits as the box needs. */
  struct PointKeys {
    GkSysPoint low{0, 0};
    int yBits = 0;

    explicit PointKeys(const ScratchVector<PathSegment> &segments)
    {
      low = segments.front().a;
      int64_t highY = low.y;
      for (const PathSegment &s : segments) {
        low.x = std::min(low.x, s.a.x);
        low.y = std::min(low.y, s.a.y);
        highY = std::max(highY, s.a.y);
      }
      while (yBits < 63 && (highY - low.y) >> yBits != 0)
        ++yBits;
    }
    uint64_t packed(const GkSysPoint &p) const
    {
      return static_cast<uint64_t>(p.x - low.x) << yBits | static_cast<uint64_t>(p.y - low.y);
    }
    GkSysPoint unpacked(uint64_t key) const
    {
      return {low.x + static_cast<int64_t>(key >> yBits), low.y + static_cast<int64_t>(key & ((uint64_t{1} << yBits) - 1))};
    }
  };

  /* Finds the crossings and the vertices other segments come near or
     share, and numbers the nodes they make in order of their points. */
  void findHotPixels(const ChainGrid &grid)
  {
    struct Hot {
      uint64_t key;    /* the point: x, then y */
      int32_t segment; /* a node vertex starting there, or -1 */
    };
    const PointKeys keys(segments_);
    ScratchVector<Hot> hot;
    hot.reserve(chains_.size() + pathStarts_.size());
    isNode_.assign(segments_.size(), 0);
    const CompressedRows &byCell = grid.byCell(), &cellsOf = grid.cellsOf();
    ScratchVector<int32_t> seen(chains_.size(), -1);
    for (size_t i = 0; i < chains_.size(); ++i) {
      const MonotoneChain &a = chains_[i];
      const int32_t self = static_cast<int32_t>(i);
      for (const int32_t *c = cellsOf.begin(i); c != cellsOf.end(i); ++c) {
        const int32_t *list = byCell.begin(static_cast<size_t>(*c)), *end = byCell.end(static_cast<size_t>(*c));
        for (list = std::upper_bound(list, end, self); list != end; ++list) {
          int32_t &mark = seen[static_cast<size_t>(*list)];
          if (mark == self)
            continue;
          mark = self;
          const MonotoneChain &b = chains_[static_cast<size_t>(*list)];
          const GkSysEnvelope wideA = widened(a.box, 1), wideB = widened(b.box, 1);
          if (!boxesMeet(wideA, b.box))
            continue;
          const GkSysEnvelope both{std::max(wideA.minx, wideB.minx), std::max(wideA.miny, wideB.miny),
                                   std::min(wideA.maxx, wideB.maxx), std::min(wideA.maxy, wideB.maxy)};
          segmentsIn(a, both, [&](int32_t si) {
            const PathSegment &s = segments_[static_cast<size_t>(si)];
            const GkSysEnvelope wide = widened(boxOf(s), 1);
            if (!boxesMeet(wide, both))
              return;
            segmentsIn(b, wide, [&](int32_t ti) {
              const PathSegment &t = segments_[static_cast<size_t>(ti)];
              if (!boxesMeet(wide, boxOf(t)))
                return;
              GkSysPoint at;
              if (boxesOverlap(s, t) && properCrossing(s.a, s.b, t.a, t.b, at))
                hot.push_back({keys.packed(at), -1});
              nearVertices(si, ti);
              nearVertices(ti, si);
            });
          });
        }
      }
    }
    /* One vertex of each path is a node. A crossing rounded to a vertex's
       pixel passes within 0.71 of it, so that vertex is near a segment of
       another chain and a node already. */
    for (size_t p = 0; p < pathStarts_.size(); ++p) {
      const auto first = isNode_.begin() + pathStarts_[p];
      const auto end = p + 1 < pathStarts_.size() ? isNode_.begin() + pathStarts_[p + 1] : isNode_.end();
      if (std::find(first, end, 1) == end)
        *first = 1;
    }
    for (size_t i = 0; i < segments_.size(); ++i)
      if (isNode_[i])
        hot.push_back({keys.packed(segments_[i].a), static_cast<int32_t>(i)});
    sortByKey(hot);
    ScratchVector<GkSysPoint> &nodes = graph_.nodes;
    startNode_.assign(segments_.size(), -1);
    for (size_t j = 0; j < hot.size(); ++j) {
      const Hot &h = hot[j];
      if (j == 0 || h.key != hot[j - 1].key)
        nodes.push_back(keys.unpacked(h.key));
      const int32_t node = static_cast<int32_t>(nodes.size()) - 1;
      if (h.segment >= 0)
        startNode_[static_cast<size_t>(h.segment)] = node;
      else if (crossingNodes_.empty() || crossingNodes_.back() != node)
        crossingNodes_.push_back(node);
    }
    for (int32_t &pixel : nearPixel_) {
      const int32_t node = startNode_[static_cast<size_t>(std::abs(pixel) - 1)];
      pixel = pixel > 0 ? node + 1 : -(node + 1);
    }
  }

  /* Records segment t passing the pixel of an end of segment s (or only
     near it), the vertex named by the segment starting there, and makes
     that vertex a node, as it does one t shares with s elsewhere in their
     paths. Every segment passing a vertex's pixel comes within a unit of
     the segments ending there, from another chain: no segment passes a
     vertex of its own chain that it does not end on, and no chain passes
     a point twice. */
  void nearVertices(int32_t si, int32_t ti)
  {
    const PathSegment &s = segments_[static_cast<size_t>(si)], &t = segments_[static_cast<size_t>(ti)];
    const int32_t starting[2] = {si, next_[static_cast<size_t>(si)]};
    const GkSysPoint *ends[2] = {&s.a, &s.b};
    for (int k = 0; k < 2; ++k) {
      const GkSysPoint &v = *ends[k];
      const int32_t other = samePoint(t.a, v) ? ti : samePoint(t.b, v) ? next_[static_cast<size_t>(ti)] : -1;
      if (other >= 0) {
        if (other != starting[k])
          isNode_[static_cast<size_t>(other)] = isNode_[static_cast<size_t>(starting[k])] = 1;
        continue;
      }
      if (!segmentBoxNear(t, v))
        continue;
      const int near = nearness(t.a, t.b, v);
      if (near == 0)
        continue;
      isNode_[static_cast<size_t>(starting[k])] = 1;
      nearSegment_.push_back(ti);
      nearPixel_.push_back(near == 2 || passesPixel(t.a, t.b, v) ? starting[k] + 1 : -(starting[k] + 1));
    }
  }

  /* Every segment bent through the hot pixels it passes (those of
     vertices were found with the crossings); the pieces are cut again at
     any hot centre they run over. */
  void cutSegments(const ChainGrid &grid)
  {
    const ScratchVector<GkSysPoint> &hot = graph_.nodes;
    const CompressedRows &byCell = grid.byCell();
    /* node + 1, negated when only near */
    ScratchVector<int32_t> segmentOf = std::move(nearSegment_), pixelOf = std::move(nearPixel_);
    for (const int32_t node : crossingNodes_) {
      const size_t k = static_cast<size_t>(node);
      const GkSysPoint &h = hot[k];
      const GkSysEnvelope at = widened({h.x, h.y, h.x, h.y}, 1);
      const size_t cell = static_cast<size_t>(grid.cellOf(h));
      for (const int32_t *c = byCell.begin(cell); c != byCell.end(cell); ++c) {
        const MonotoneChain &chain = chains_[static_cast<size_t>(*c)];
        if (!boxesMeet(chain.box, at))
          continue;
        segmentsIn(chain, at, [&](int32_t si) {
          const PathSegment &s = segments_[static_cast<size_t>(si)];
          if (!segmentBoxNear(s, h) || samePoint(s.a, h) || samePoint(s.b, h))
            return;
          const int near = nearness(s.a, s.b, h);
          if (near == 0)
            return;
          segmentOf.push_back(si);
          const int32_t pixel = static_cast<int32_t>(k) + 1;
          pixelOf.push_back(near == 2 || passesPixel(s.a, s.b, h) ? pixel : -pixel);
        });
      }
    }
    /* The contacts by segment, each segment's in the order found. */
    ScratchVector<uint64_t> bySegment(segmentOf.size());
    for (size_t q = 0; q < segmentOf.size(); ++q)
      bySegment[q] = static_cast<uint64_t>(segmentOf[q]) << 32 | q;
    std::sort(bySegment.begin(), bySegment.end());
    size_t contact = 0;

    ScratchVector<Stop> along;
    ScratchVector<int32_t> nearby;
    pieceKeys_.reserve(segments_.size() + segmentOf.size());
    graph_.via.reserve(segments_.size());
    PathWalk walk(*this);
    for (size_t p = 0; p < pathStarts_.size(); ++p) {
      const size_t first = static_cast<size_t>(pathStarts_[p]);
      const size_t end = p + 1 < pathStarts_.size() ? static_cast<size_t>(pathStarts_[p + 1]) : segments_.size();
      for (size_t i = first; i < end; ++i) {
        walk.pass(vertexStop(i));
        if (contact == bySegment.size() || bySegment[contact] >> 32 != i)
          continue;
        const PathSegment &s = segments_[i];
        along.clear();
        nearby.clear();
        for (; contact < bySegment.size() && bySegment[contact] >> 32 == i; ++contact) {
          const int32_t pixel = pixelOf[static_cast<size_t>(bySegment[contact] & 0xFFFFFFFFu)];
          const int32_t node = std::abs(pixel) - 1;
          if (pixel > 0)
            along.push_back({node, hot[static_cast<size_t>(node)]});
          else
            nearby.push_back(node);
        }
        std::sort(along.begin(), along.end(),
                  [&](const Stop &a, const Stop &b) { return dotFrom(s.a, s.b, a.at) < dotFrom(s.a, s.b, b.at); });
        along.insert(along.begin(), vertexStop(i));
        along.push_back(vertexStop(static_cast<size_t>(next_[i])));
        for (size_t j = 0; j + 1 < along.size();) {
          const GkSysPoint &a = along[j].at, &b = along[j + 1].at;
          const auto inner = std::find_if(nearby.begin(), nearby.end(), [&](int32_t h) {
            const GkSysPoint &c = hot[static_cast<size_t>(h)];
            return !samePoint(c, a) && !samePoint(c, b) && onSegment(a, b, c);
          });
          if (inner != nearby.end()) {
            along.insert(along.begin() + static_cast<ptrdiff_t>(j) + 1, Stop{*inner, hot[static_cast<size_t>(*inner)]});
            continue;
          }
          if (j > 0 && !samePoint(a, walk.last()))
            walk.pass(along[j]);
          ++j;
        }
      }
      walk.close();
    }
  }

  /* A place a path passes: a node, or a vertex that is none (node -1). */
  struct Stop {
    int32_t node;
    GkSysPoint at;
  };
  Stop vertexStop(size_t segment) const
  {
    return {startNode_[segment], segments_[segment].a};
  }

  /* The pieces of a closed path from the places it passes in order, from
     its first node round to it again: between two nodes a piece to merge,
     through vertices that are no nodes an edge of its own. The places
     before the first node are held until the path closes. */
  class PathWalk
  {
  public:
    explicit PathWalk(Noder &noder) : noder_(noder)
    {
    }
    const GkSysPoint &last() const
    {
      return last_;
    }
    void pass(const Stop &stop)
    {
      last_ = stop.at;
      if (started_ && stop.node < 0) {
        noder_.graph_.via.push_back(stop.at);
      } else if (started_) {
        step(stop);
      } else if (stop.node < 0) {
        before_.push_back(stop);
      } else {
        started_ = true;
        start_ = stop;
        from_ = stop.node;
        viaFirst_ = noder_.graph_.via.size();
      }
    }
    void close()
    {
      for (const Stop &stop : before_)
        step(stop);
      step(start_);
      before_.clear();
      started_ = false;
    }

  private:
    void step(const Stop &stop)
    {
      ScratchVector<GkSysPoint> &via = noder_.graph_.via;
      if (stop.node < 0) {
        via.push_back(stop.at);
        return;
      }
      const int32_t viaCount = static_cast<int32_t>(via.size() - viaFirst_);
      if (viaCount > 0)
        noder_.runs_.push_back({from_, stop.node, 1, static_cast<int32_t>(viaFirst_), viaCount});
      else if (stop.node != from_)
        noder_.addPiece(from_, stop.node);
      from_ = stop.node;
      viaFirst_ = via.size();
    }

    Noder &noder_;
    ScratchVector<Stop> before_;
    Stop start_{-1, {0, 0}};
    GkSysPoint last_{0, 0};
    bool started_ = false;
    int32_t from_ = -1;
    size_t viaFirst_ = 0;
  };

  /* A piece as its lower node, then twice its upper node, plus one when
     the piece runs from the upper node. */
  struct PieceKey {
    uint64_t key;
  };
  void addPiece(int32_t from, int32_t to)
  {
    const bool reversed = from > to;
    const uint64_t low = static_cast<uint32_t>(reversed ? to : from), high = static_cast<uint32_t>(reversed ? from : to);
    pieceKeys_.push_back({low << 33 | high << 1 | (reversed ? 1u : 0u)});
  }

  /* Pieces in order of their nodes, equal pieces summed. */
  void mergePieces()
  {
    sortByKey(pieceKeys_);
    pieces_.reserve(pieceKeys_.size());
    for (size_t j = 0; j < pieceKeys_.size();) {
      const uint64_t nodes = pieceKeys_[j].key >> 1;
      int32_t weight = 0;
      for (; j < pieceKeys_.size() && pieceKeys_[j].key >> 1 == nodes; ++j)
        weight += (pieceKeys_[j].key & 1) ? -1 : 1;
      if (weight != 0)
        pieces_.push_back({static_cast<int32_t>(nodes >> 32), static_cast<int32_t>(nodes & 0xFFFFFFFFu), weight, 0, 0});
    }
  }

  /* Joins the pieces through nodes of two pieces into edges, which start
     at other nodes (or anywhere on a loop of such nodes). */
  void joinRuns()
  {
    const size_t nodes = graph_.nodes.size();
    ScratchVector<int32_t> degree(nodes, 0);
    for (const ScratchVector<WindingEdge> *list : {&pieces_, &runs_})
      for (const WindingEdge &edge : *list)
        ++degree[static_cast<size_t>(edge.from)], ++degree[static_cast<size_t>(edge.to)];
    /* The two pieces at each node of two, in piece order. */
    ScratchVector<int32_t> pairs(2 * nodes, -1);
    for (size_t e = 0; e < pieces_.size(); ++e)
      for (const int32_t v : {pieces_[e].from, pieces_[e].to})
        if (degree[static_cast<size_t>(v)] == 2)
          pairs[2 * static_cast<size_t>(v) + (pairs[2 * static_cast<size_t>(v)] >= 0 ? 1 : 0)] = static_cast<int32_t>(e);
    /* A node of two pieces, not of an edge through vertices. */
    const auto passing = [&](int32_t v) {
      return degree[static_cast<size_t>(v)] == 2 && pairs[2 * static_cast<size_t>(v) + 1] >= 0;
    };
    ScratchVector<uint8_t> used(pieces_.size(), 0);
    graph_.edges.reserve(pieces_.size() + runs_.size());
    const auto walk = [&](int32_t e, int32_t start) {
      WindingEdge edge{start, start, 0, static_cast<int32_t>(graph_.via.size()), 0};
      const WindingEdge &first = pieces_[static_cast<size_t>(e)];
      edge.weight = first.from == start ? first.weight : -first.weight;
      int32_t u = start;
      for (;;) {
        used[static_cast<size_t>(e)] = 1;
        const WindingEdge &piece = pieces_[static_cast<size_t>(e)];
        const int32_t v = piece.from == u ? piece.to : piece.from;
        if (!passing(v) || v == start) {
          edge.to = v;
          break;
        }
        graph_.via.push_back(graph_.nodes[static_cast<size_t>(v)]);
        const int32_t *pair = &pairs[2 * static_cast<size_t>(v)];
        e = pair[0] == e ? pair[1] : pair[0];
        u = v;
      }
      edge.viaCount = static_cast<int32_t>(graph_.via.size()) - edge.viaFirst;
      graph_.edges.push_back(edge);
    };
    for (size_t e = 0; e < pieces_.size(); ++e) {
      if (used[e])
        continue;
      const WindingEdge &piece = pieces_[e];
      if (!passing(piece.from))
        walk(static_cast<int32_t>(e), piece.from);
      else if (!passing(piece.to))
        walk(static_cast<int32_t>(e), piece.to);
    }
    for (size_t e = 0; e < pieces_.size(); ++e)
      if (!used[e])
        walk(static_cast<int32_t>(e), pieces_[e].from);
    graph_.edges.insert(graph_.edges.end(), runs_.begin(), runs_.end());
  }

  WindingGraph &graph_;
  ScratchVector<PathSegment> segments_;
  ScratchVector<MonotoneChain> chains_;
  ScratchVector<int32_t> next_;       /* the segment after each in its path */
  ScratchVector<int32_t> pathStarts_; /* the first segment of each path */
  ScratchVector<uint8_t> isNode_;     /* the vertex each segment starts on is a node */
  ScratchVector<int32_t> startNode_;  /* the node each segment starts on, or -1 */
  ScratchVector<int32_t> crossingNodes_;
  ScratchVector<int32_t> nearSegment_, nearPixel_; /* segments near vertices */
  ScratchVector<PieceKey> pieceKeys_;
  ScratchVector<WindingEdge> pieces_; /* merged, before joining */
  ScratchVector<WindingEdge> runs_;   /* edges through vertices that are no nodes */
};

} // namespace

void buildWindingGraph(const ClosedPaths &paths, WindingGraph &graph)
{
  graph.nodes.clear();
  graph.edges.clear();
  graph.via.clear();
  Noder(paths, graph).run();
}

} // namespace gkops
