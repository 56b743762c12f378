/* Circular arcs: densification, the point-on-arc test and intersections of
   arcs with arcs and with segments. */
#ifndef GK_OPS_ARCS_H
#define GK_OPS_ARCS_H

#include <stdint.h>

#include "gk_types.h"
#include "ops/gmath.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Densifies the arc from start to end into `out`, which has room for |n| + 2
   points; |n| segments make a full circle, n > 0 runs counter-clockwise,
   n <= 0 clockwise. Returns the number of points written, ends included. */
int32_t GksArcSegment(const GkSysPoint *start, const GkSysPoint *end, const GkSysPoint *centre, double radius,
                      int32_t n, GkSysPoint *out);

/* 1 when a point of the arc's circle lies on the arc, end points included. */
int32_t GksPointOnArc(const GkSysPoint *point, const GkArc *arc);

/* Intersections (0 to 2, written to out[2]) of two arcs, ordered along `a`. */
int32_t GksSectAA(const GkArc *a, const GkArc *b, GkSysPoint *out);

/* Intersections (0 to 2, written to out[2]) of a segment and an arc,
   ordered along the arc. */
int32_t GksSectAL(const GkSysPoint *segment, const GkArc *arc, GkSysPoint *out);

#ifdef __cplusplus
}
#endif

#endif
