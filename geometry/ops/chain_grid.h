/* Segments of closed paths grouped in monotone chains, and the uniform
   grid of cells those chains pass through, for the noding of the winding
   region. */
#ifndef GK_OPS_CHAIN_GRID_H
#define GK_OPS_CHAIN_GRID_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gk_types.h"
#include "ops/scratch_memory.h"

namespace gkops
{

/* A segment of a path, from a to b. */
struct PathSegment {
  GkSysPoint a, b;
};

/* Counting sort of (key, value) pairs into compressed rows: the values of
   key k are values[start[k]] .. values[start[k + 1] - 1], in input order. */
struct CompressedRows {
  ScratchVector<int32_t> start;
  ScratchVector<int32_t> values;

  void build(size_t keys, const ScratchVector<int32_t> &keyOf, const ScratchVector<int32_t> &valueOf);

  const int32_t *begin(size_t k) const
  {
    return values.data() + start[k];
  }
  const int32_t *end(size_t k) const
  {
    return values.data() + start[k + 1];
  }
};

/* A run of consecutive segments of one path that never turns back in x
   or y: no two of its segments cross, and its points are ordered along
   both axes, so the segments near a place are found by bisection. */
struct MonotoneChain {
  int32_t first, last; /* segments, inclusive */
  GkSysEnvelope box;
  bool fallingX; /* x falls along the chain */
  bool fallingY;
};

/* Chains registered in the cells of a uniform grid that their segments,
   widened by two units, pass through: a segment passing a pixel is
   registered in the cell of the pixel's centre, and two crossing segments
   share the cell of their crossing. */
class ChainGrid
{
public:
  ChainGrid(const ScratchVector<PathSegment> &segments, const ScratchVector<MonotoneChain> &chains);

  int32_t cellOf(const GkSysPoint &p) const
  {
    return row(static_cast<double>(p.y)) * cols_ + column(static_cast<double>(p.x));
  }
  const CompressedRows &byCell() const
  {
    return byCell_;
  }
  const CompressedRows &cellsOf() const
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

  /* Calls add(cell) for the cells the segment, widened by two units,
     passes through, row by row. */
  template <class F> void cover(const PathSegment &s, F add) const;

  double minX_ = 0, minY_ = 0, cell_ = 1;
  int32_t cols_ = 1, rows_ = 1;
  CompressedRows byCell_;
  CompressedRows cellsOf_;
};

} // namespace gkops

#endif
