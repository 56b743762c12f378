/* Handlers of the overlay driver, one per pair of shape families. Each
   takes (first, second, count, first difference, list, second difference);
   the differences are live, emptied by the handler, in the reference of the
   first shape. */
#ifndef GKS_OVERLAY_H
#define GKS_OVERLAY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef GK_ERROR_CODE (*GksOverlayHandler)(GkShape *first, GkShape *second, int32_t *count,
                                           GkShape *firstOnly, GkShape ***list, GkShape *secondOnly);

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
