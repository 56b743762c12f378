/* Shape normalisation (point cleaning, kind, envelope and ranges) and the
   longest segment of a shape. */
#ifndef GK_OPS_NVELOP_H
#define GK_OPS_NVELOP_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Cleans the point list in place and recomputes count, kind, envelope and
   the z and measure ranges. Does not set GK_EXTENT_FLAG: callers do. */
GK_ERROR_CODE GksNvelop(GkShape *shape);

/* First point of the longest segment of a line or area shape, or null. */
const GkSysPoint *GksLongestSegment(const GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
