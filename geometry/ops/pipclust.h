/* The points of a point shape that lie inside an area. */
#ifndef GK_OPS_PIPCLUST_H
#define GK_OPS_PIPCLUST_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Keeps in the point shape's own arrays (with z and measures, in order)
   only its points inside `area`; returns their number, which the caller
   stores as the point count. GK_FAILURE when `area` is not an area of at
   least 4 points or `points` not a point shape with a point; staging errors
   pass through. */
int32_t GksPipClust(const GkShape *area, GkShape *points);

/* Writes the zero-based indexes of the points inside `area` to `inside`
   (room for every point) and returns their number; errors as GksPipClust. */
int32_t GksClpip(const GkShape *area, const GkShape *points, int32_t *inside);

#ifdef __cplusplus
}
#endif

#endif
