/* Convex hull of the points of a shape. */
#ifndef GK_OPS_CVEXHULL_H
#define GK_OPS_CVEXHULL_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the hull of every point of `input` (separators ignored; its cached
   envelope must be current) into `output` as a closed counter-clockwise
   area ring with the input's envelope. Z values and measures come from the
   input when both shapes have them; otherwise an output z array gets 0 and
   an output measure array the no-measure mark. Errors: GK_NULL_ARGUMENT,
   GK_FAILURE (fewer than 3 points, or all points equal), GK_TOO_MANY_POINTS
   (output capacity below the input's point count + 1), GK_OUT_OF_MEMORY. */
GK_ERROR_CODE GksCvexHull(const GkShape *input, GkShape *output);

#ifdef __cplusplus
}
#endif

#endif
