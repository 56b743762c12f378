/* The region a set of closed paths winds around at least once. */
#ifndef GK_OPS_WINDING_REGION_H
#define GK_OPS_WINDING_REGION_H

#include <cstdint>

#include "gk_types.h"
#include "ops/scratch_memory.h"

namespace gkops
{

/* Closed paths of system-unit points (coordinates below 2^31 in
   magnitude), each ending on its first point; they may cross themselves
   and each other. */
struct ClosedPaths {
  ScratchVector<GkSysPoint> points;
  ScratchVector<int32_t> starts; /* first point of each path; points.size() ends the last */
};

/* Writes into `result` (room for maxpts points) the points whose winding
   number about the paths is 1 or more, as an area shape: crossings are
   snap rounded to the grid, outer rings run counter-clockwise, each
   followed by its clockwise holes, and parts are separated. Sets kind
   (area, multi-area or nil when the region is empty), count, envelope and
   area. Errors: GK_TOO_MANY_POINTS (the result left empty). */
GK_ERROR_CODE windingRegion(const ClosedPaths &paths, GkShape &result, int32_t maxpts);

} // namespace gkops

#endif
