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

/* Mercator: Central_Meridian, Standard_Parallel_1 (true scale). Constants:
 * k0, a*k0. */
KP_PROJECTION_CONVERSION(kp_mercator_fwd);
KP_PROJECTION_CONVERSION(kp_mercator_inv);
KP_PROJECTION_CONSTANTS(kp_mercator_const);

/* Cassini: Central_Meridian, Scale_Factor, Latitude_Of_Origin. */
KP_PROJECTION_CONVERSION(kp_cassini_fwd);
KP_PROJECTION_CONVERSION(kp_cassini_inv);

/* On the sphere of radius a whatever the flattening: Miller_Cylindrical,
 * Plate_Carree and Gall_Stereographic (also Gall) read Central_Meridian;
 * Equidistant_Cylindrical also Standard_Parallel_1. Gall constants: a/sqrt 2,
 * a + a/sqrt 2. */
KP_PROJECTION_CONVERSION(kp_miller_cylindrical_fwd);
KP_PROJECTION_CONVERSION(kp_miller_cylindrical_inv);
KP_PROJECTION_CONVERSION(kp_plate_carree_fwd);
KP_PROJECTION_CONVERSION(kp_plate_carree_inv);
KP_PROJECTION_CONVERSION(kp_equidistant_cylindrical_fwd);
KP_PROJECTION_CONVERSION(kp_equidistant_cylindrical_inv);
KP_PROJECTION_CONVERSION(kp_gall_stereographic_fwd);
KP_PROJECTION_CONVERSION(kp_gall_stereographic_inv);
KP_PROJECTION_CONSTANTS(kp_gall_stereographic_const);

/* Cylindrical_Equal_Area: Central_Meridian, Standard_Parallel_1 (not a pole:
 * a polar one gives no image and no constants). Behrmann: Central_Meridian,
 * the standard parallel at 30 degrees. Constants: e, 2e, a*k0, a/(2 k0),
 * 1 - e2, 2 k0, qp, a*qp on the ellipsoid; a cos(phis), a/cos(phis) on the
 * sphere. */
KP_PROJECTION_CONVERSION(kp_cylindrical_eqarea_fwd);
KP_PROJECTION_CONVERSION(kp_cylindrical_eqarea_inv);
KP_PROJECTION_CONSTANTS(kp_cylindrical_eqarea_const);
KP_PROJECTION_CONVERSION(kp_behrmann_fwd);
KP_PROJECTION_CONVERSION(kp_behrmann_inv);
KP_PROJECTION_CONSTANTS(kp_behrmann_const);

/* Times: Central_Meridian. Constants: R, 2.33246 R/pi, 1.086778 R/pi,
 * 1.7071067811865475 R (R = a on the sphere, (a + b)/2 on the ellipsoid).
 * The inverse gives no image beyond the projected band. */
KP_PROJECTION_CONVERSION(kp_times_fwd);
KP_PROJECTION_CONVERSION(kp_times_inv);
KP_PROJECTION_CONSTANTS(kp_times_const);

/* Stereographic: Central_Meridian, Scale_Factor, Latitude_Of_Origin (the
 * aspect: equatorial, polar or oblique). Constants: 2 a k0, e, m1, Ce, chi0,
 * sin chi0, cos chi0 on the ellipsoid; 2 a k0, sin phi0, cos phi0 on the
 * sphere. The origin's antipode has no image. */
KP_PROJECTION_CONVERSION(kp_stereographic_fwd);
KP_PROJECTION_CONVERSION(kp_stereographic_inv);
KP_PROJECTION_CONSTANTS(kp_stereographic_const);

/* Stereographic_North_Pole, Stereographic_South_Pole: Central_Meridian,
 * Standard_Parallel_1 (true scale). Constants: 2 a kp and, on the ellipsoid,
 * Ce. The opposite pole has no image. */
KP_PROJECTION_CONVERSION(kp_stereographic_np_fwd);
KP_PROJECTION_CONVERSION(kp_stereographic_np_inv);
KP_PROJECTION_CONSTANTS(kp_stereographic_np_const);
KP_PROJECTION_CONVERSION(kp_stereographic_sp_fwd);
KP_PROJECTION_CONVERSION(kp_stereographic_sp_inv);
KP_PROJECTION_CONSTANTS(kp_stereographic_sp_const);

/* Double_Stereographic: the parameters of Stereographic, through the
 * conformal sphere on the ellipsoid. Constants there: 2 R k0, sin chi0,
 * cos chi0 (a spherical Stereographic record), R, chi0, n lambda0, n, K; on
 * the sphere the Stereographic record. */
KP_PROJECTION_CONVERSION(kp_double_stereographic_fwd);
KP_PROJECTION_CONVERSION(kp_double_stereographic_inv);
KP_PROJECTION_CONSTANTS(kp_double_stereographic_const);

/* Lambert_Conformal_Conic: Central_Meridian, Standard_Parallel_1 and _2,
 * Scale_Factor, Latitude_Of_Origin. Constants of the conic: cos phi1,
 * cos phi2, t0, t1, t2, n, F, a F, rho0 and, on the ellipsoid, m1, m2. A
 * single parallel at a pole is the polar Stereographic (its record),
 * parallels symmetric about the equator Mercator (its record); a pole with
 * another parallel is refused: 0, points unchanged, no constants. */
KP_PROJECTION_CONVERSION(kp_lambert_conformal_conic_fwd);
KP_PROJECTION_CONVERSION(kp_lambert_conformal_conic_inv);
KP_PROJECTION_CONSTANTS(kp_lambert_conformal_conic_const);

#undef KP_PROJECTION_CONVERSION
#undef KP_PROJECTION_CONSTANTS

#ifdef __cplusplus
}
#endif

#endif
