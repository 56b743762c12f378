/* Buffer of one part at a positive distance: the closed outline of every
   point within the distance of a point, a simple line or one side of an
   area ring. */
#ifndef GK_OPS_CORBUF_H
#define GK_OPS_CORBUF_H

#include <stdint.h>

#include "gk_types.h"
#include "ops/gmath.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One record of the offset outline. kind: 1 starts an offset segment, 0
   ends one at a concave corner, 2 ends one where an arc about the vertex
   joins the next record. */
typedef struct GkCorridorRecord {
  double radius;
  GkSysPoint point;
  uint32_t vertex;
  uint16_t kind;
  uint16_t extreme;
} GkCorridorRecord;

/* Writes the closed outline (first point repeated at the end) of `part`
   (kind point, simple line or area ring, no separators) at distance d
   (system units) into `out`, which holds `maxpts` points, with arcs from
   the circle template; returns its point count. mode 1 lets the tracer
   patch a small gap across a corner, mode 0 does not. Errors:
   GK_INVALID_KIND, GK_CORRIDOR_OUT_OF_RANGE (d below 1, or the outline
   would leave the coordinate range), GK_TOO_MANY_POINTS, GK_BAD_SHAPE (a
   ring of 3 points or fewer, a line of 1 point or fewer, a closed line
   without area), GK_OUT_OF_MEMORY. */
int32_t GksCorBuf(const GkShape *part, double d, GkSysPoint *out, int32_t maxpts, const GkCircleTemplate *tmpl,
                  int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
