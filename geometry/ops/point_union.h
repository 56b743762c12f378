/* Union of two point shapes. */
#ifndef GK_OPS_POINT_UNION_H
#define GK_OPS_POINT_UNION_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the points of a and b into target without repeats, sorted by x,
   y, z and measure; z values travel only when both inputs have them, and
   measures likewise. Errors: GK_NULL_ARGUMENT, GK_INVALID_KIND (an input
   that is not a point shape), GK_INTEGRITY_ERROR (both empty),
   GK_TOO_MANY_POINTS (target capacity below the result, target unchanged),
   GK_OUT_OF_MEMORY. */
GK_ERROR_CODE GksPointUnion(const GkShape *a, const GkShape *b, GkShape *target);

#ifdef __cplusplus
}
#endif

#endif
