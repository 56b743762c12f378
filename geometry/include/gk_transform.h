/* Moving a shape into another coordinate reference. */
#ifndef GK_TRANSFORM_H
#define GK_TRANSFORM_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes source, re-expressed in coordref, into result (a different shape):
   rescaled when both references share one coordinate system (or have none),
   shifted through geogtran between two geographic systems (its systems the
   pair in either order). Moving to or from a projected system is not
   available yet and gives -2999. On failure result is left empty in
   coordref, except for -2020 when only one side has a coordinate system,
   which leaves result untouched. */
GK_ERROR_CODE GkShapeChangeCoordRef(const GkShape *source, const VL_COORDREF *coordref,
                                    KP_GEOGTRAN geogtran, GkShape *result);

#ifdef __cplusplus
}
#endif

#endif
