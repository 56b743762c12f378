/* All meeting points of the segments of two shapes. */
#ifndef GK_OPS_FIND_INTERSECTIONS_H
#define GK_OPS_FIND_INTERSECTIONS_H

#include <stdint.h>

#include "gk_types.h"
#include "shape/gks_staging.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The distinct points where segments of the staged shape `a` and of the
   line or area `b` meet, sorted by x, then y, in an array the caller frees
   with free(); null and 0 when there are none. GK_OUT_OF_MEMORY when the
   first array cannot be had, GK_FAILURE when `a` is not staged or staging
   `b` or growing the array fails. */
GK_ERROR_CODE GksFindIntersections(GkStagedShape *a, GkShape *b, GkSysPoint **points, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
