/* The planar graph the winding region is read from: the paths cut at every
   crossing and snap rounded, equal pieces merged into weighted edges, and
   runs of edges through nodes of two edges joined. */
#ifndef GK_OPS_WINDING_WORK_H
#define GK_OPS_WINDING_WORK_H

#include <cstdint>

#include "gk_types.h"
#include "ops/winding_region.h"

namespace gkops
{

/* A path between two nodes through points met by no other edge (`via`,
   from from to to); weight is how much higher the winding number is on its
   left than on its right, walked from -> to. */
struct WindingEdge {
  int32_t from;
  int32_t to;
  int32_t weight;
  int32_t viaFirst; /* position in WindingGraph::via */
  int32_t viaCount;
};

struct WindingGraph {
  ScratchVector<GkSysPoint> nodes; /* sorted by x, then y */
  ScratchVector<WindingEdge> edges; /* nonzero weights, crossing none */
  ScratchVector<GkSysPoint> via;
};

/* Cuts the paths into the graph; throws std::bad_alloc. */
void buildWindingGraph(const ClosedPaths &paths, WindingGraph &graph);

} // namespace gkops

#endif
