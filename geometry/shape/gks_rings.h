/* Splitting area parts into closed rings, and orienting them. */
#ifndef GKS_RINGS_H
#define GKS_RINGS_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Splits every part into rings: outer ring first (counter-clockwise), holes
   after it (clockwise); zero-area holes are dropped; area becomes the sum of
   signed ring areas. Takes a live, writable area shape. */
GK_ERROR_CODE GksVerrot(GkShape *shape);
/* Splits every part into rings in the order they start, keeping their
   orientation; area becomes 0. */
GK_ERROR_CODE GksParsePolys(GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
