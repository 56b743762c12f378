/* The chain grid: cells about as long as the mean chain, each chain
   registered in the cells of its box when that is about as many as its
   segments, else in those its segments pass through. */
#include "ops/chain_grid.h"

#include <algorithm>
#include <cmath>

#include "ops/envelope_util.h"

namespace gkops
{

void CompressedRows::build(size_t keys, const ScratchVector<int32_t> &keyOf, const ScratchVector<int32_t> &valueOf)
{
  start.assign(keys + 1, 0);
  for (const int32_t k : keyOf)
    ++start[static_cast<size_t>(k) + 1];
  for (size_t k = 0; k < keys; ++k)
    start[k + 1] += start[k];
  values.resize(keyOf.size());
  ScratchVector<int32_t> fill(start.begin(), start.end() - 1);
  for (size_t i = 0; i < keyOf.size(); ++i)
    values[static_cast<size_t>(fill[static_cast<size_t>(keyOf[i])]++)] = valueOf[i];
}

template <class F> void ChainGrid::cover(const PathSegment &s, F add) const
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

ChainGrid::ChainGrid(const ScratchVector<PathSegment> &segments, const ScratchVector<MonotoneChain> &chains)
{
  GkSysEnvelope box = chains[0].box;
  double length = 0;
  for (const MonotoneChain &c : chains) {
    widenBox(box, c.box);
    length += static_cast<double>(c.box.maxx - c.box.minx) + static_cast<double>(c.box.maxy - c.box.miny);
  }
  minX_ = static_cast<double>(box.minx);
  minY_ = static_cast<double>(box.miny);
  const double width = static_cast<double>(box.maxx - box.minx) + 1;
  const double height = static_cast<double>(box.maxy - box.miny) + 1;
  const double count = static_cast<double>(segments.size());
  /* Cells about as long as the mean segment, and no more cells than about
     one per two segments: a tangle of short chains meets fewer cells. */
  cell_ = std::max({length / count, std::sqrt(width * height * 9 / (4 * count)), 4.0});
  cols_ = static_cast<int32_t>(std::min(width / cell_ + 1, 65536.0));
  rows_ = static_cast<int32_t>(std::min(height / cell_ + 1, 65536.0));
  cell_ = std::max(width / cols_, height / rows_) * (1 + 1e-12);

  ScratchVector<int32_t> cellOf, chainOf, cells;
  cellOf.reserve(segments.size() * 2);
  chainOf.reserve(segments.size() * 2);
  for (size_t k = 0; k < chains.size(); ++k) {
    cells.clear();
    const GkSysEnvelope &b = chains[k].box;
    const int32_t c0 = column(static_cast<double>(b.minx) - 2), c1 = column(static_cast<double>(b.maxx) + 2);
    const int32_t r0 = row(static_cast<double>(b.miny) - 2), r1 = row(static_cast<double>(b.maxy) + 2);
    if (int64_t{c1 - c0 + 1} * (r1 - r0 + 1) <= 2 * int64_t{chains[k].last - chains[k].first + 1}) {
      /* A chain about as big as its cells: all the cells of its box. */
      for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
          cells.push_back(r * cols_ + c);
    } else {
      for (int32_t i = chains[k].first; i <= chains[k].last; ++i)
        cover(segments[static_cast<size_t>(i)], [&](int32_t c) {
          if (cells.empty() || cells.back() != c)
            cells.push_back(c);
        });
      std::sort(cells.begin(), cells.end());
      cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }
    cellOf.insert(cellOf.end(), cells.begin(), cells.end());
    chainOf.insert(chainOf.end(), cells.size(), static_cast<int32_t>(k));
  }
  byCell_.build(static_cast<size_t>(cols_) * rows_, cellOf, chainOf);
  cellsOf_.build(chains.size(), chainOf, cellOf);
}

} // namespace gkops
