/* Handlers of the overlay driver, one per pair of shape families. Each
   takes (first, second, count, first difference, list, second difference);
   the differences are live, emptied by the handler, in the reference of the
   first shape. The handlers of lines and areas also take a null difference,
   or a null count and list, for an output not wanted: it is neither copied
   nor verified. */
#ifndef GKS_OVERLAY_H
#define GKS_OVERLAY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* GkShapeOverlay for the library's own set operations: d1, d2, or count
   and list together, may be null when that output is not wanted. */
GK_ERROR_CODE GksShapeOverlay(GkShape *a, GkShape *b, int32_t *count, GkShape *d1, GkShape ***list,
                              GkShape *d2);

typedef GK_ERROR_CODE (*GksOverlayHandler)(GkShape *first, GkShape *second, int32_t *count,
                                           GkShape *firstOnly, GkShape ***list,
                                           GkShape *secondOnly);

GK_ERROR_CODE GksOverlayPointPoint(GkShape *first, GkShape *second, int32_t *count,
                                   GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);
GK_ERROR_CODE GksOverlayPointLine(GkShape *first, GkShape *second, int32_t *count,
                                  GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);
GK_ERROR_CODE GksOverlayPointArea(GkShape *first, GkShape *second, int32_t *count,
                                  GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);
GK_ERROR_CODE GksOverlayLineLine(GkShape *first, GkShape *second, int32_t *count,
                                 GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);
GK_ERROR_CODE GksOverlayLineArea(GkShape *first, GkShape *second, int32_t *count,
                                 GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);
GK_ERROR_CODE GksOverlayAreaArea(GkShape *first, GkShape *second, int32_t *count,
                                 GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);

#ifdef __cplusplus
}
#endif

#endif
