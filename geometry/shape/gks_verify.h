/* Verification and repair of shapes, and grouping of closed rings into
   parts of outer rings and holes. */
#ifndef GKS_VERIFY_H
#define GKS_VERIFY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the shape is valid, possibly after repair; else the first rule it
   breaks. Takes a live, writable shape. */
GK_ERROR_CODE GksShapeVerify(GkShape *shape);
/* Groups a sequence of closed rings (no separators) into parts: each outer
   ring followed by the holes it contains, with ring markers before holes. */
GK_ERROR_CODE GksOrderShells(GkShape *shape);
/* The same for rings read from a record that gives them an orientation:
   ring k of the record became the entries from firsts[k] on (several rings
   when it was split at repeated vertices) and has the signed area
   areas[k]. The largest ring's orientation marks outer rings; a ring of
   the other orientation that would become land (it lies in no outer ring)
   fails with GK_HOLE_OUTSIDE_SHELL. */
GK_ERROR_CODE GksOrderOrientedShells(GkShape *shape, int32_t count, const int32_t *firsts,
                                     const double *areas);

#ifdef __cplusplus
}
#endif

#endif
