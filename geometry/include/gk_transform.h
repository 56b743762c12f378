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
   pair in either order). When either system is projected, each part is
   unprojected, shifted through geogtran when one is given (its systems must
   be the two geographic systems in either order; without one they must be
   equal), staged in a world reference of one turn either side of zero plus
   a degree (-2021 beyond it), cut to the boxes of the target projection's
   horizon, and projected piece by piece, each piece a part of the result
   (a shape with nothing inside the horizon fails verification, -2028);
   -2026 when the projection library converts fewer points than given.
   Only vertices move: segments are not densified. On failure result is
   left empty in coordref, except for -2020 when only one side has a
   coordinate system, which leaves result untouched. */
GK_ERROR_CODE GkShapeChangeCoordRef(const GkShape *source, const VL_COORDREF *coordref,
                                    KP_GEOGTRAN geogtran, GkShape *result);

#ifdef __cplusplus
}
#endif

#endif
