/* Overlay and union of two area shapes. */
#ifndef GK_OPS_OVERLAY_H
#define GK_OPS_OVERLAY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of an overlay: three shape records inside one block. The shapes
   (each may be null) are valid until GksFreeOverlay. */
typedef struct GksOverlayResult {
  void *block;
  GkShape *both;
  GkShape *firstOnly;
  GkShape *secondOnly;
} GksOverlayResult;

/* The sliver thresholds every caller passes: square system units, and the
   ratio of the squared smaller extent to the area. */
#define GK_OVERLAY_MIN_AREA 0.5
#define GK_OVERLAY_MAX_THINNESS 1e12

/* Splits the plane by two area shapes (with current envelopes) into the
   parts inside both, inside `a` only and inside `b` only. */
GK_ERROR_CODE GksOverlay(const GkShape *a, const GkShape *b, GksOverlayResult *result, double minArea,
                         double maxThinness);

/* Writes the union of two area shapes into `target`, whose point array must
   hold it (GK_TOO_MANY_POINTS otherwise, target unchanged). */
GK_ERROR_CODE GksUnionAreas(const GkShape *a, const GkShape *b, GkShape *target);

/* Frees the block of a result and clears the block field. */
void GksFreeOverlay(GksOverlayResult *result);

#ifdef __cplusplus
}
#endif

#endif
