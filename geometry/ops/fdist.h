/* Shortest distance between two shapes. */
#ifndef GK_OPS_FDIST_H
#define GK_OPS_FDIST_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the shortest distance in system units between two point, line,
   simple line or area shapes (multipart or not). With `areasFilled` set,
   a point or path inside an area is at distance 0 from it; otherwise
   distances run to the area's rings. Envelopes are computed and cached
   when not yet cached. Errors: GK_NULL_ARGUMENT, GK_INVALID_KIND,
   GK_INTEGRITY_ERROR (no envelope), staging errors; `distance` is then
   left untouched. */
GK_ERROR_CODE GksProximity(GkShape *a, GkShape *b, double *distance, int32_t areasFilled);

#ifdef __cplusplus
}
#endif

#endif
