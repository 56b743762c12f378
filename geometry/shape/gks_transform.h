/* Steps of the coordinate reference change. */
#ifndef GKS_TRANSFORM_H
#define GKS_TRANSFORM_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { GK_SHIFT_FORWARD = 1, GK_SHIFT_REVERSE = 2 };

/* Re-expresses a shape whose entries are system units of `from` in the
   system units of its own reference. */
GK_ERROR_CODE GksShapeRescaleToCoordRef(const VL_COORDREF *from, GkShape *shape);
/* Cuts a shape whose entries are system units of `from` (a geographic
   system) to the longitudes short of the antimeridian, and shifts it
   through the transformation into its own reference. */
GK_ERROR_CODE GksShapeDatumShift(const VL_COORDREF *from, GkShape *shape, KP_GEOGTRAN geogtran,
                                 int32_t direction);

#ifdef __cplusplus
}
#endif

#endif
