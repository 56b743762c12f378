/* Map projections: the point drivers and the projection functions.
 *
 * Points are n pairs of doubles converted in place. The drivers take
 * (longitude, latitude) in the angular unit of the projected system's
 * geographic system and (x, y) in its linear unit, false origin included.
 * The projection functions work in radians and metres without the false
 * origin and have the KP_PROJECTION_FUNC and KP_PCSCONST_FUNC argument lists
 * of kpproj.h: spheroid {a, e2}, the 16 parameter values by slot, n, the
 * points, and the arrays of the system's constants record or two nulls
 * (the results are the same either way). A point without an image becomes
 * a pair of NaNs and is not counted; n of 0 or less converts nothing.
 */
#ifndef KP_PROJECTIONS_H
#define KP_PROJECTIONS_H

#include "kpproj.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Geographic to projected: latitudes beyond the poles are taken as the
 * poles, the false origin is added to every point, whatever the count.
 * Returns the count of the projection's forward function (n for a system
 * without a projection, which only converts units). */
int32_t kp_geog_to_proj(KP_PROJCS projcs, int32_t n, double *points);
/* Projected to geographic; returns the count of the inverse function. */
int32_t kp_proj_to_geog(KP_PROJCS projcs, int32_t n, double *points);

#define KP_PROJECTION_CONVERSION(name)                                                             \
  int32_t name(const double *spheroid, const double *parameters, int32_t n, double *points,        \
               const int32_t *ivals, const double *dvals)
#define KP_PROJECTION_CONSTANTS(name)                                                              \
  int32_t name(KP_PCSCONSTANTS constants, const double *spheroid, const double *parameters)

/* Transverse Mercator (Gauss_Kruger, Transverse_Mercator): Central_Meridian,
 * Scale_Factor, Latitude_Of_Origin. Constants: e'2, M0, quarter meridian on
 * the ellipsoid; a*k0, a*k0/2 on the sphere. */
KP_PROJECTION_CONVERSION(kp_gauss_kruger_fwd);
KP_PROJECTION_CONVERSION(kp_gauss_kruger_inv);
KP_PROJECTION_CONSTANTS(kp_gauss_kruger_const);

#undef KP_PROJECTION_CONVERSION
#undef KP_PROJECTION_CONSTANTS

#ifdef __cplusplus
}
#endif

#endif
