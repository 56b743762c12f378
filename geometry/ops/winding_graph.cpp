/* Noding of closed paths by snap rounding: the proper crossings of their
   segments, found through a uniform grid, are rounded to the grid; every
   vertex and rounded crossing makes its pixel hot, and every segment is
   bent through the centres of all the hot pixels it passes, so no two
   pieces cross. Pieces joining the same two nodes are merged into one edge
   whose weight is their count, each counted against its direction. */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ops/exact.h"
#include "ops/point_util.h"
#include "ops/snap_round.h"
#include "ops/winding_work.h"

namespace gkops
{

namespace
{

struct Segment {
  GkSysPoint a, b;
};

/* Whether the centre h lies within half a pixel's diagonal of the line
   through a-b (0.71 leaves room for the rounding of doubles). */
bool nearLine(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h)
{
  const Wide dx = Wide{b.x} - a.x, dy = Wide{b.y} - a.y;
  const double cross = static_cast<double>(crossOf(dx, dy, Wide{h.x} - a.x, Wide{h.y} - a.y));
  return cross * cross <= 0.5041 * static_cast<double>(dx * dx + dy * dy);
}

/* Counting sort of (key, value) pairs into compressed rows: the values of
   key k are values[start[k]] .. values[start[k + 1] - 1], in input order. */
struct Rows {
  std::vector<int32_t> start;
  std::vector<int32_t> values;

  void build(size_t keys, const std::vector<int32_t> &keyOf, const std::vector<int32_t> &valueOf)
  {
    start.assign(keys + 1, 0);
    for (const int32_t k : keyOf)
      ++start[static_cast<size_t>(k) + 1];
    for (size_t k = 0; k < keys; ++k)
      start[k + 1] += start[k];
    values.resize(keyOf.size());
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < keyOf.size(); ++i)
      values[static_cast<size_t>(fill[static_cast<size_t>(keyOf[i])]++)] = valueOf[i];
  }
  const int32_t *begin(size_t k) const
  {
    return values.data() + start[k];
  }
  const int32_t *end(size_t k) const
  {
    return values.data() + start[k + 1];
  }
};

/* Segments registered in the cells of a uniform grid that they, widened
   by two units, pass through: a segment passing a pixel is registered in
   the cell of the pixel's centre, and two crossing segments share the cell
   of their crossing. */
class SegmentGrid
{
public:
  explicit SegmentGrid(const std::vector<Segment> &segments)
  {
    GkSysEnvelope box{segments[0].a.x, segments[0].a.y, segments[0].a.x, segments[0].a.y};
    double length = 0;
    for (const Segment &s : segments) {
      box.minx = std::min({box.minx, s.a.x, s.b.x});
      box.miny = std::min({box.miny, s.a.y, s.b.y});
      box.maxx = std::max({box.maxx, s.a.x, s.b.x});
      box.maxy = std::max({box.maxy, s.a.y, s.b.y});
      length += std::fabs(static_cast<double>(s.b.x - s.a.x)) +
                std::fabs(static_cast<double>(s.b.y - s.a.y));
    }
    minX_ = static_cast<double>(box.minx);
    minY_ = static_cast<double>(box.miny);
    const double width = static_cast<double>(box.maxx - box.minx) + 1;
    const double height = static_cast<double>(box.maxy - box.miny) + 1;
    const double count = static_cast<double>(segments.size());
    /* Cells about as long as the mean segment, at most four per segment. */
    cell_ = std::max({length / count, std::sqrt(width * height / (4 * count)), 4.0});
    cols_ = static_cast<int32_t>(std::min(width / cell_ + 1, 65536.0));
    rows_ = static_cast<int32_t>(std::min(height / cell_ + 1, 65536.0));
    cell_ = std::max(width / cols_, height / rows_) * (1 + 1e-12);

    std::vector<int32_t> cellOf, segmentOf;
    cellOf.reserve(segments.size() * 4);
    segmentOf.reserve(segments.size() * 4);
    for (size_t i = 0; i < segments.size(); ++i)
      cover(segments[i], [&](int32_t c) {
        cellOf.push_back(c);
        segmentOf.push_back(static_cast<int32_t>(i));
      });
    byCell_.build(static_cast<size_t>(cols_) * rows_, cellOf, segmentOf);
    cellsOf_.build(segments.size(), segmentOf, cellOf);
  }

  int32_t cellOf(const GkSysPoint &p) const
  {
    return row(static_cast<double>(p.y)) * cols_ + column(static_cast<double>(p.x));
  }
  const Rows &byCell() const
  {
    return byCell_;
  }
  const Rows &cellsOf() const
  {
    return cellsOf_;
  }

private:
  int32_t column(double x) const
  {
    return static_cast<int32_t>(std::clamp(std::floor((x - minX_) / cell_), 0.0, cols_ - 1.0));
  }
  int32_t row(double y) const
  {
    return static_cast<int32_t>(std::clamp(std::floor((y - minY_) / cell_), 0.0, rows_ - 1.0));
  }

  template <class F> void cover(const Segment &s, F add) const
  {
    constexpr double margin = 2;
    const double ax = static_cast<double>(s.a.x), ay = static_cast<double>(s.a.y);
    const double bx = static_cast<double>(s.b.x), by = static_cast<double>(s.b.y);
    const double low = std::min(ay, by), high = std::max(ay, by);
    const int32_t r0 = row(low - margin), r1 = row(high + margin);
    for (int32_t r = r0; r <= r1; ++r) {
      const double bandLow = minY_ + r * cell_, bandHigh = bandLow + cell_;
      const double y0 = std::max(bandLow - margin, low), y1 = std::min(bandHigh + margin, high);
      double x0 = std::min(ax, bx), x1 = std::max(ax, bx);
      if (ay != by && r0 != r1) {
        const double slope = (bx - ax) / (by - ay);
        const double xa = ax + (y0 - ay) * slope, xb = ax + (y1 - ay) * slope;
        x0 = std::max(x0, std::min(xa, xb));
        x1 = std::min(x1, std::max(xa, xb));
      }
      const int32_t c0 = column(x0 - margin), c1 = column(x1 + margin);
      for (int32_t c = c0; c <= c1; ++c)
        add(r * cols_ + c);
    }
  }

  double minX_ = 0, minY_ = 0, cell_ = 1;
  int32_t cols_ = 1, rows_ = 1;
  Rows byCell_;
  Rows cellsOf_;
};

bool boxesOverlap(const Segment &s, const Segment &t)
{
  return std::min(s.a.x, s.b.x) <= std::max(t.a.x, t.b.x) &&
         std::min(t.a.x, t.b.x) <= std::max(s.a.x, s.b.x) &&
         std::min(s.a.y, s.b.y) <= std::max(t.a.y, t.b.y) &&
         std::min(t.a.y, t.b.y) <= std::max(s.a.y, s.b.y);
}

/* The rounded crossing of s and t when they cross at one point inside
   both; vertices on the other segment are hot already. */
bool properCrossing(const Segment &s, const Segment &t, GkSysPoint &at)
{
  const int o1 = signOf(orient(s.a, s.b, t.a)), o2 = signOf(orient(s.a, s.b, t.b));
  if (o1 == 0 || o2 == 0 || o1 == o2)
    return false;
  const int o3 = signOf(orient(t.a, t.b, s.a)), o4 = signOf(orient(t.a, t.b, s.b));
  if (o3 == 0 || o4 == 0 || o3 == o4)
    return false;
  at = roundedCrossing(s.a, s.b, t.a, t.b);
  return true;
}

bool segmentBoxNear(const Segment &s, const GkSysPoint &h)
{
  return std::min(s.a.x, s.b.x) - 1 <= h.x && h.x <= std::max(s.a.x, s.b.x) + 1 &&
         std::min(s.a.y, s.b.y) - 1 <= h.y && h.y <= std::max(s.a.y, s.b.y) + 1;
}

class Noder
{
public:
  Noder(const ClosedPaths &paths, WindingGraph &graph) : graph_(graph)
  {
    for (size_t p = 0; p < paths.starts.size(); ++p) {
      const size_t first = static_cast<size_t>(paths.starts[p]);
      const size_t end =
          p + 1 < paths.starts.size() ? static_cast<size_t>(paths.starts[p + 1]) : paths.points.size();
      for (size_t i = first; i + 1 < end; ++i)
        if (!samePoint(paths.points[i], paths.points[i + 1]))
          segments_.push_back({paths.points[i], paths.points[i + 1]});
    }
  }

  void run()
  {
    if (segments_.empty())
      return;
    const SegmentGrid grid(segments_);
    findHotPixels(grid);
    cutSegments(grid);
    mergePieces();
  }

private:
  void findHotPixels(const SegmentGrid &grid)
  {
    std::vector<GkSysPoint> &hot = graph_.nodes;
    hot.reserve(segments_.size() * 2);
    for (const Segment &s : segments_)
      hot.push_back(s.a);
    const Rows &byCell = grid.byCell(), &cellsOf = grid.cellsOf();
    std::vector<int32_t> seen(segments_.size(), -1);
    for (size_t i = 0; i < segments_.size(); ++i) {
      const Segment &s = segments_[i];
      const int32_t self = static_cast<int32_t>(i);
      for (const int32_t *c = cellsOf.begin(i); c != cellsOf.end(i); ++c) {
        const int32_t *list = byCell.begin(static_cast<size_t>(*c)), *end = byCell.end(static_cast<size_t>(*c));
        for (list = std::upper_bound(list, end, self); list != end; ++list) {
          int32_t &mark = seen[static_cast<size_t>(*list)];
          if (mark == self)
            continue;
          mark = self;
          const Segment &t = segments_[static_cast<size_t>(*list)];
          GkSysPoint at;
          if (boxesOverlap(s, t) && properCrossing(s, t, at))
            hot.push_back(at);
        }
      }
    }
    std::sort(hot.begin(), hot.end(), pointLess);
    hot.erase(std::unique(hot.begin(), hot.end(), samePoint), hot.end());
  }

  int32_t nodeOf(const GkSysPoint &p) const
  {
    const std::vector<GkSysPoint> &hot = graph_.nodes;
    return static_cast<int32_t>(std::lower_bound(hot.begin(), hot.end(), p, pointLess) - hot.begin());
  }

  /* Every segment bent through the hot pixels it passes; the pieces are
     cut again at any hot centre they run over. */
  void cutSegments(const SegmentGrid &grid)
  {
    const std::vector<GkSysPoint> &hot = graph_.nodes;
    const Rows &byCell = grid.byCell();
    std::vector<int32_t> segmentOf, pixelOf; /* pixel + 1, negated when only near */
    for (size_t k = 0; k < hot.size(); ++k) {
      const GkSysPoint &h = hot[k];
      const size_t cell = static_cast<size_t>(grid.cellOf(h));
      for (const int32_t *t = byCell.begin(cell); t != byCell.end(cell); ++t) {
        const Segment &s = segments_[static_cast<size_t>(*t)];
        if (!segmentBoxNear(s, h) || samePoint(s.a, h) || samePoint(s.b, h) || !nearLine(s.a, s.b, h))
          continue;
        segmentOf.push_back(*t);
        const int32_t pixel = static_cast<int32_t>(k) + 1;
        pixelOf.push_back(passesPixel(s.a, s.b, h) ? pixel : -pixel);
      }
    }
    Rows bySegment;
    bySegment.build(segments_.size(), segmentOf, pixelOf);

    std::vector<int32_t> along, nearby;
    for (size_t i = 0; i < segments_.size(); ++i) {
      const Segment &s = segments_[i];
      along.clear();
      nearby.clear();
      for (const int32_t *p = bySegment.begin(i); p != bySegment.end(i); ++p)
        (*p > 0 ? along : nearby).push_back(std::abs(*p) - 1);
      std::sort(along.begin(), along.end(), [&](int32_t p, int32_t q) {
        return dotFrom(s.a, s.b, hot[static_cast<size_t>(p)]) < dotFrom(s.a, s.b, hot[static_cast<size_t>(q)]);
      });
      along.insert(along.begin(), nodeOf(s.a));
      along.push_back(nodeOf(s.b));
      for (size_t j = 0; j + 1 < along.size();) {
        const GkSysPoint &p = hot[static_cast<size_t>(along[j])], &q = hot[static_cast<size_t>(along[j + 1])];
        const auto inner = std::find_if(nearby.begin(), nearby.end(), [&](int32_t h) {
          const GkSysPoint &c = hot[static_cast<size_t>(h)];
          return !samePoint(c, p) && !samePoint(c, q) && onSegment(p, q, c);
        });
        if (inner != nearby.end()) {
          along.insert(along.begin() + static_cast<ptrdiff_t>(j) + 1, *inner);
          continue;
        }
        if (along[j] != along[j + 1])
          addPiece(along[j], along[j + 1]);
        ++j;
      }
    }
  }

  /* A piece by its lower node; the upper one is negated, less one, when
     the piece runs from it. */
  void addPiece(int32_t from, int32_t to)
  {
    if (from < to) {
      pieceFrom_.push_back(from);
      pieceTo_.push_back(to);
    } else {
      pieceFrom_.push_back(to);
      pieceTo_.push_back(-(from + 1));
    }
  }

  /* Pieces grouped by their lower node, equal pieces summed. */
  void mergePieces()
  {
    Rows byFrom;
    byFrom.build(graph_.nodes.size(), pieceFrom_, pieceTo_);
    std::vector<int32_t> ends;
    for (size_t u = 0; u < graph_.nodes.size(); ++u) {
      ends.assign(byFrom.begin(u), byFrom.end(u));
      for (int32_t &e : ends)
        e = e >= 0 ? 2 * e : 2 * (-e - 1) + 1; /* node * 2 + reversed */
      std::sort(ends.begin(), ends.end());
      for (size_t j = 0; j < ends.size();) {
        const int32_t v = ends[j] >> 1;
        int32_t weight = 0;
        for (; j < ends.size() && (ends[j] >> 1) == v; ++j)
          weight += (ends[j] & 1) ? -1 : 1;
        if (weight != 0)
          graph_.edges.push_back({static_cast<int32_t>(u), v, weight});
      }
    }
  }

  WindingGraph &graph_;
  std::vector<Segment> segments_;
  std::vector<int32_t> pieceFrom_, pieceTo_;
};

} // namespace

void buildWindingGraph(const ClosedPaths &paths, WindingGraph &graph)
{
  graph.nodes.clear();
  graph.edges.clear();
  Noder(paths, graph).run();
}

} // namespace gkops
