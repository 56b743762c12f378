/* Boxes indexed by a uniform grid for point look-ups: the boxes holding a
   point, in rising index order. Boxes that cover much of the grid are kept
   in one list that every look-up scans. */
#ifndef GK_OPS_BOX_GRID_H
#define GK_OPS_BOX_GRID_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gk_types.h"
#include "ops/envelope_util.h"

namespace gkops
{

class BoxGrid
{
public:
  explicit BoxGrid(const std::vector<GkSysEnvelope> &boxes)
  {
    if (boxes.empty())
      return;
    extent_ = boxes.front();
    for (const GkSysEnvelope &b : boxes)
      widenBox(extent_, b);
    side_ = std::clamp<int32_t>(static_cast<int32_t>(std::sqrt(static_cast<double>(boxes.size()))),
                                1, 256);
    cells_.resize(static_cast<size_t>(side_) * side_);
    for (int32_t i = 0; i < static_cast<int32_t>(boxes.size()); ++i) {
      const GkSysEnvelope &b = boxes[static_cast<size_t>(i)];
      const int32_t x0 = column(b.minx), x1 = column(b.maxx), y0 = row(b.miny), y1 = row(b.maxy);
      if (int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * 4 > int64_t{side_} * side_) {
        large_.push_back(i);
        continue;
      }
      for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
          cells_[static_cast<size_t>(y) * side_ + x].push_back(i);
    }
  }

  /* Calls test(j) for the boxes j > after that may hold p, in rising order,
     until test returns true; returns that j or -1. */
  template <class F> int32_t firstAfter(int32_t after, const GkSysPoint &p, F test) const
  {
    if (cells_.empty() || !boxHoldsPoint(extent_, p))
      return -1;
    const std::vector<int32_t> &cell = cells_[static_cast<size_t>(row(p.y)) * side_ + column(p.x)];
    auto a = std::upper_bound(cell.begin(), cell.end(), after);
    auto b = std::upper_bound(large_.begin(), large_.end(), after);
    while (a != cell.end() || b != large_.end()) {
      const bool fromCell = b == large_.end() || (a != cell.end() && *a < *b);
      const int32_t j = fromCell ? *a++ : *b++;
      if (test(j))
        return j;
    }
    return -1;
  }

  /* Calls f(j) once for every box j in a cell the query box reaches, in
     rising order; ids is room the call may use. */
  template <class F>
  void forEachNear(const GkSysEnvelope &box, std::vector<int32_t> &ids, F f) const
  {
    ids.clear();
    if (cells_.empty() || !boxesMeet(extent_, box))
      return;
    const int32_t x0 = column(box.minx), x1 = column(box.maxx), y0 = row(box.miny),
                  y1 = row(box.maxy);
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        const std::vector<int32_t> &cell = cells_[static_cast<size_t>(y) * side_ + x];
        ids.insert(ids.end(), cell.begin(), cell.end());
      }
    ids.insert(ids.end(), large_.begin(), large_.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const int32_t j : ids)
      f(j);
  }

private:
  /* Monotone in v, so a box and the points inside it meet the same cells. */
  int32_t slot(int64_t v, int64_t lo, int64_t hi) const
  {
    if (hi <= lo)
      return 0;
    const double f =
        static_cast<double>(v - lo) * (static_cast<double>(side_) / static_cast<double>(hi - lo));
    return static_cast<int32_t>(std::clamp(f, 0.0, static_cast<double>(side_ - 1)));
  }
  int32_t column(int64_t x) const
  {
    return slot(x, extent_.minx, extent_.maxx);
  }
  int32_t row(int64_t y) const
  {
    return slot(y, extent_.miny, extent_.maxy);
  }

  GkSysEnvelope extent_{};
  int32_t side_ = 0;
  std::vector<std::vector<int32_t>> cells_;
  std::vector<int32_t> large_;
};

} // namespace gkops

#endif
