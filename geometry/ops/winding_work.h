/* The planar graph the winding region is read from: the paths cut at every
   crossing and snap rounded, equal pieces merged into weighted edges. */
#ifndef GK_OPS_WINDING_WORK_H
#define GK_OPS_WINDING_WORK_H

#include <cstdint>
#include <vector>

#include "gk_types.h"
#include "ops/winding_region.h"

namespace gkops
{

/* An edge between two nodes (from < to); weight is how much higher the
   winding number is on its left than on its right, walked from -> to. */
struct WindingEdge {
  int32_t from;
  int32_t to;
  int32_t weight;
};

struct WindingGraph {
  std::vector<GkSysPoint> nodes; /* sorted by x, then y */
  std::vector<WindingEdge> edges; /* nonzero weights, no two joining the same nodes */
};

/* Cuts the paths into the graph; throws std::bad_alloc. */
void buildWindingGraph(const ClosedPaths &paths, WindingGraph &graph);

} // namespace gkops

#endif
