/* Overlay of two line shapes. */
#ifndef GK_OPS_LOVERLAY_H
#define GK_OPS_LOVERLAY_H

#include "gk_types.h"
#include "ops/overlay.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Splits two line or simple line shapes (with current envelopes) into the
   stretches both share (`both`, as A runs), A's own stretches
   (`firstOnly`), B's own stretches (`secondOnly`) and the points where they
   cross or touch (`*crossings`, a point shape, or null). Z values and
   measures travel with the points; when both lines have Z values, points
   meet only at equal heights. Every shape lives in result->block, freed
   with GksFreeOverlay. Errors: GK_NULL_ARGUMENT, GK_INVALID_KIND,
   GK_INTEGRITY_ERROR (with Z values: a zero-length segment at a point
   shared with the other line), GK_OUT_OF_MEMORY, staging errors; the
   result then stays cleared. */
GK_ERROR_CODE GksLinearOverlay(const GkShape *a, const GkShape *b, GksOverlayResult *result, GkShape **crossings);

#ifdef __cplusplus
}
#endif

#endif
