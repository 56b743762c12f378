/* Buffer polygon of a whole shape. */
#ifndef GK_OPS_BUFFER_H
#define GK_OPS_BUFFER_H

#include <stdint.h>

#include "gk_types.h"
#include "ops/gmath.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Buffers one part (point, simple line or area ring) at distance d into
   `result` (room for maxpts points) as a verified area; retries with the
   other tracing mode and then with d grown by 50 units, at most 10 times.
   Returns 0, the corridor buffer's error, or the last verification code. */
GK_ERROR_CODE GksBufferPart(const GkShape *part, double d, GkShape *result, int32_t maxpts,
                            const GkCircleTemplate *tmpl);

/* Writes into the emptied `result` (room for maxpts points) every point
   within d (system units) of a point, multipoint, line or area shape with a
   current envelope; for an area a negative d shrinks it. The result is an
   area (one or more parts) or empty; its Z values become 0 and its measures
   the no-measure mark. Errors: GK_CORRIDOR_OUT_OF_RANGE, GK_INVALID_KIND,
   GK_TOO_MANY_POINTS, GK_OUT_OF_MEMORY, and the codes of the part buffer,
   the union, staging and filtering; the result is then partial. */
GK_ERROR_CODE GksShapeBuffer(const GkShape *shape, double d, GkShape *result, int32_t maxpts);

#ifdef __cplusplus
}
#endif

#endif
