/* Generalisation of lines and area rings: vertices within a tolerance of
   the simplified path are removed (Douglas-Peucker). */
#ifndef GK_OPS_FILTER_H
#define GK_OPS_FILTER_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Filters every path and ring of a line, simple line or area shape in place
   and returns the new point count (separators included), which the caller
   stores. The tolerance is in system units; below 0 counts as 0. Errors:
   GK_NULL_ARGUMENT, GK_INVALID_KIND, GK_RING_NOT_CLOSED, GK_INTEGRITY_ERROR
   (a ring filters away), GK_OUT_OF_MEMORY; on an error the shape is left as
   it was. */
int32_t GksFilterFeat(GkShape *shape, double tolerance);

/* Filters `count` points from `first` as an open path into `out` (room for
   `count` points) and returns the number written. */
int32_t GksFilter(const GkSysPoint *first, int32_t count, GkSysPoint *out, double tolerance);

#ifdef __cplusplus
}
#endif

#endif
