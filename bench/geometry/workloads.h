/* The inputs of the geometry benchmark, as point lists in whole units: two
   star-shaped rings of 10,000 vertices, a wandering line of 1,000
   vertices, a star of 1,000 vertices and 1,000,000 points around it, and a
   star of 100 vertices for the smallest polygon buffer. */
#ifndef BENCH_GEOMETRY_WORKLOADS_H
#define BENCH_GEOMETRY_WORKLOADS_H

#include <cstdint>
#include <vector>

#include "gk_types.h"

namespace bench
{

using Points = std::vector<GkSysPoint>;

struct Workloads {
  Points starA, starB; /* closed rings */
  Points line;
  Points area;  /* closed ring */
  Points cloud; /* single points */
  Points smallStar; /* closed ring of 100 vertices */
  double bufferDistance;
  double polygonBufferDistance;
};

Workloads makeWorkloads();

/* An engine shape over the given points (kept alive by the caller) with its
   envelope and area filled. */
GkShape engineShape(GK_SHAPE_KIND kind, Points &points);

} // namespace bench

#endif
