/* Snap rounding on the system-unit grid. A pixel is the unit square centred
   on a grid point, its left and bottom sides included; the pixels that hold
   a vertex or a crossing of two segments are hot. Every segment passing
   through a hot pixel is bent through its centre, so rounding crossings to
   the grid moves no boundary across another. */
#ifndef GK_OPS_SNAP_ROUND_H
#define GK_OPS_SNAP_ROUND_H

#include <cstdint>
#include <vector>

#include "gk_types.h"

namespace gkops
{

/* The centre of the pixel holding the crossing of a-b and c-d, which meet
   in one point inside both. */
GkSysPoint roundedCrossing(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &c,
                           const GkSysPoint &d);

/* Whether the segment a-b passes through the pixel centred on h. */
bool passesPixel(const GkSysPoint &a, const GkSysPoint &b, const GkSysPoint &h);

/* Pixel centres indexed for box queries (a k-d tree in one array). Each
   centre has an id: its rank in the order of GksPComp. */
class PixelIndex
{
public:
  /* The centres; repeats are dropped. */
  explicit PixelIndex(std::vector<GkSysPoint> centres);

  int32_t size() const
  {
    return static_cast<int32_t>(sorted_.size());
  }
  const GkSysPoint &centre(int32_t id) const
  {
    return sorted_[static_cast<size_t>(id)];
  }
  /* The id of a centre, or -1. */
  int32_t idOf(const GkSysPoint &p) const;

  /* Calls f(id) for each centre inside the closed box. */
  template <class F> void forEachInBox(const GkSysEnvelope &box, F f) const
  {
    struct Range {
      size_t begin, end;
      bool byX;
    };
    Range stack[128];
    int depth = 0;
    if (!tree_.empty())
      stack[depth++] = {0, tree_.size(), true};
    while (depth > 0) {
      const Range r = stack[--depth];
      const size_t mid = r.begin + (r.end - r.begin) / 2;
      const GkSysPoint &p = sorted_[static_cast<size_t>(tree_[mid])];
      if (box.minx <= p.x && p.x <= box.maxx && box.miny <= p.y && p.y <= box.maxy)
        f(tree_[mid]);
      const int64_t v = r.byX ? p.x : p.y;
      const int64_t lo = r.byX ? box.minx : box.miny, hi = r.byX ? box.maxx : box.maxy;
      if (lo <= v && r.begin < mid)
        stack[depth++] = {r.begin, mid, !r.byX};
      if (v <= hi && mid + 1 < r.end)
        stack[depth++] = {mid + 1, r.end, !r.byX};
    }
  }

private:
  void build(size_t begin, size_t end, bool byX);

  std::vector<GkSysPoint> sorted_;
  std::vector<int32_t> tree_; /* ids in k-d order */
};

} // namespace gkops

#endif
