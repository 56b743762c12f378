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

/* Transverse_Mercator_Complex: the exact ellipsoidal Transverse Mercator by
 * Newton's method on Jacobi elliptic functions; Central_Meridian,
 * Scale_Factor, Latitude_Of_Origin. Constants: a k0, 1 - e2, e, epsilon,
 * 2 epsilon, sqrt epsilon, y0 (the northing of the origin) on the ellipsoid;
 * on the sphere Transverse_Mercator's record and formulas. A point whose
 * iteration does not settle in 50 steps has no image. */
KP_PROJECTION_CONVERSION(kp_tm_complex_fwd);
KP_PROJECTION_CONVERSION(kp_tm_complex_inv);
KP_PROJECTION_CONSTANTS(kp_tm_complex_const);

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

/* Albers, Albers_Equal_Area_Conic, Albers_Conical_Equal_Area:
 * Central_Meridian, Standard_Parallel_1 and _2, Latitude_Of_Origin.
 * Constants of the conic: rho0, K, n and, on the ellipsoid, h = (Rq/a)^2.
 * Parallels symmetric about the equator are Cylindrical_Equal_Area with
 * Standard_Parallel_1 (its record), the origin moved to Latitude_Of_Origin. */
KP_PROJECTION_CONVERSION(kp_albers_fwd);
KP_PROJECTION_CONVERSION(kp_albers_inv);
KP_PROJECTION_CONSTANTS(kp_albers_const);

/* Equidistant_Conic: the parameters of Albers. Constants of the conic: n, G,
 * rho0; parallels symmetric about the equator give the equidistant cylinder:
 * a m1, M0 on the ellipsoid, a cos(phi1) on the sphere. */
KP_PROJECTION_CONVERSION(kp_equidistant_conic_fwd);
KP_PROJECTION_CONVERSION(kp_equidistant_conic_inv);
KP_PROJECTION_CONSTANTS(kp_equidistant_conic_const);

/* Lambert_Azimuthal_Equal_Area: Central_Meridian, Latitude_Of_Origin (the
 * aspect: polar, equatorial within 2^-48 of 0, or oblique). Constants: qp,
 * Rq, sin beta1, cos beta1, D, e on the ellipsoid; 2 a, cos phi1, sin phi1
 * on the sphere. The antipode of an equatorial or oblique origin has no
 * image. */
KP_PROJECTION_CONVERSION(kp_lambert_azimuthal_eqarea_fwd);
KP_PROJECTION_CONVERSION(kp_lambert_azimuthal_eqarea_inv);
KP_PROJECTION_CONSTANTS(kp_lambert_azimuthal_eqarea_const);

/* Hotine's oblique Mercator. The central line is fixed by Latitude_Of_Center,
 * Longitude_Of_Center and Azimuth (azimuth form), or by Latitude_Of_Center
 * and Latitude_ and Longitude_Of_1st_Point and _2nd_Point (two-point form);
 * Scale_Factor is the scale along it. Constants of both forms (11): B, ln E,
 * lambda0, sin and cos gamma0, sin and cos alpha, uc, gamma0/2, A/B, B/A. A
 * two-point set that fixes no central line through the centre latitude
 * (the same point twice, both points at one pole, a line that never reaches
 * it) has no constants, and its conversions return 0 with the points
 * unchanged. */
KP_PROJECTION_CONSTANTS(kp_hotine_azimuth_const);
KP_PROJECTION_CONSTANTS(kp_hotine_two_point_const);
/* The skew coordinates: forward to v (across the central line) in x and u
 * (along it, from the natural origin) in y; inverse back. A point 90 degrees
 * from the central line on the aposphere has no image. Without a record they
 * compute the set-up of their form. */
KP_PROJECTION_CONVERSION(kp_hotine_azimuth_uv_fwd);
KP_PROJECTION_CONVERSION(kp_hotine_azimuth_uv_inv);
KP_PROJECTION_CONVERSION(kp_hotine_two_point_uv_fwd);
KP_PROJECTION_CONVERSION(kp_hotine_two_point_uv_inv);
/* The rows: u from the natural origin (natorigin) or from the centre
 * (center), axes rotated by the azimuth at the centre (Hotine rows:
 * Hotine_Oblique_Mercator_Azimuth_Natural_Origin and Hotine_Oblique_Mercator,
 * _Azimuth_Center, _Two_Point_Natural_Origin, _Two_Point_Center) or by
 * XY_Plane_Rotation (Rectified_Skew_Orthomorphic_Natural_Origin and _Center;
 * 720 degrees rotates by gamma0, 0 or none leaves the skew axes). Without a
 * record they build one for the call. */
KP_PROJECTION_CONVERSION(kp_hotine_azimuth_natorigin_fwd);
KP_PROJECTION_CONVERSION(kp_hotine_azimuth_natorigin_inv);
KP_PROJECTION_CONVERSION(kp_hotine_azimuth_center_fwd);
KP_PROJECTION_CONVERSION(kp_hotine_azimuth_center_inv);
KP_PROJECTION_CONVERSION(kp_hotine_two_point_natorigin_fwd);
KP_PROJECTION_CONVERSION(kp_hotine_two_point_natorigin_inv);
KP_PROJECTION_CONVERSION(kp_hotine_two_point_center_fwd);
KP_PROJECTION_CONVERSION(kp_hotine_two_point_center_inv);
KP_PROJECTION_CONVERSION(kp_rso_natorigin_fwd);
KP_PROJECTION_CONVERSION(kp_rso_natorigin_inv);
KP_PROJECTION_CONVERSION(kp_rso_center_fwd);
KP_PROJECTION_CONVERSION(kp_rso_center_inv);

/* Polyconic: Central_Meridian, Latitude_Of_Origin. Constants: M0 and, on the
 * ellipsoid, the coefficients D0, D2, D4, D6 of the meridian arc's
 * derivative (a phi0 alone on the sphere). The inverse finds the latitude by
 * Newton's method; a point that does not settle in 500 steps ends the call
 * with 0, leaving it and the points after it unconverted. */
KP_PROJECTION_CONVERSION(kp_polyconic_fwd);
KP_PROJECTION_CONVERSION(kp_polyconic_inv);
KP_PROJECTION_CONSTANTS(kp_polyconic_const);

/* Bonne: Central_Meridian, Standard_Parallel_1 (maps to the origin; within
 * 2^-48 of the equator the sinusoidal projection, at a pole Werner's). */
KP_PROJECTION_CONVERSION(kp_bonne_fwd);
KP_PROJECTION_CONVERSION(kp_bonne_inv);

/* Orthographic and Gnomonic on the sphere of radius a: Longitude_Of_Center,
 * Latitude_Of_Center. Constants: cos phi1, sin phi1. The far side has no
 * orthographic image, the horizon and beyond no gnomonic one. */
KP_PROJECTION_CONVERSION(kp_orthographic_fwd);
KP_PROJECTION_CONVERSION(kp_orthographic_inv);
KP_PROJECTION_CONSTANTS(kp_orthographic_const);
KP_PROJECTION_CONVERSION(kp_gnomonic_fwd);
KP_PROJECTION_CONVERSION(kp_gnomonic_inv);
KP_PROJECTION_CONSTANTS(kp_gnomonic_const);

/* Vertical_Near_Side_Perspective: Longitude_Of_Center, Latitude_Of_Center,
 * Height (of the point of view, metres). Constants: cos phi1, sin phi1, P,
 * 1/P, then rho_max on the sphere or 0, B, D, L, G, J, T on the ellipsoid. A
 * Height that is not positive gives no constants and no point an image. */
KP_PROJECTION_CONVERSION(kp_vertical_ns_perspective_fwd);
KP_PROJECTION_CONVERSION(kp_vertical_ns_perspective_inv);
KP_PROJECTION_CONSTANTS(kp_vertical_ns_perspective_const);

/* Azimuthal_Equidistant: Central_Meridian, Latitude_Of_Origin. Polar aspects
 * by the meridian distance, other aspects by the geodesic problems on the
 * ellipsoid. Constants: the quarter meridian on the ellipsoid; sin phi1,
 * cos phi1 on the sphere. */
KP_PROJECTION_CONVERSION(kp_azimuthal_equidistant_fwd);
KP_PROJECTION_CONVERSION(kp_azimuthal_equidistant_inv);
KP_PROJECTION_CONSTANTS(kp_azimuthal_equidistant_const);

/* Two_Point_Equidistant on the sphere of radius a: Latitude_ and
 * Longitude_Of_1st_Point and _2nd_Point. Equal points give the spherical
 * Azimuthal_Equidistant about them; antipodal ones convert nothing (0,
 * points unchanged). */
KP_PROJECTION_CONVERSION(kp_two_point_equidistant_fwd);
KP_PROJECTION_CONVERSION(kp_two_point_equidistant_inv);

/* Krovak: Longitude_Of_Center, Latitude_Of_Center, Azimuth (the cone axis's
 * co-latitude), Pseudo_Standard_Parallel_1, Scale_Factor; X_Scale and
 * Y_Scale on the southing and westing, then XY_Plane_Rotation. No constants.
 * A pseudo standard parallel at the equator or a zero X_Scale or Y_Scale is
 * refused: NaN pairs and 0. */
KP_PROJECTION_CONVERSION(kp_krovak_fwd);
KP_PROJECTION_CONVERSION(kp_krovak_inv);

/* New_Zealand_Map_Grid: Central_Meridian, Latitude_Of_Origin; a scales the
 * published polynomials, e2 is not read. No constants. */
KP_PROJECTION_CONVERSION(kp_new_zealand_map_grid_fwd);
KP_PROJECTION_CONVERSION(kp_new_zealand_map_grid_inv);

/* Local: east and north in the plane tangent to the spheroid at
 * (Longitude_Of_Center, Latitude_Of_Center), turned to Azimuth (of the y
 * axis) and scaled by Scale_Factor. Constants: cos phic, sin phic, cos and
 * sin alpha, the centre's X0, Y0, Z0 and, on the ellipsoid, the outline of
 * the spheroid in the plane (south end, limb slope and depth, centre, north
 * semi-axis, squared eccentricity). Plane points outside the outline have no
 * image. */
KP_PROJECTION_CONVERSION(kp_local_fwd);
KP_PROJECTION_CONVERSION(kp_local_inv);
KP_PROJECTION_CONSTANTS(kp_local_const);

/* The pseudocylindrical world projections on the sphere of radius a (Robinson
 * on the sphere of equal area; Sinusoidal on the ellipsoid by the meridian
 * arc): Central_Meridian, and Central_Parallel for Loximuthal. Constants:
 * Mollweide sqrt 2 a, sqrt 2 a / (pi/2); Craster Parabolic a sqrt(3/pi),
 * a sqrt(3 pi); Flat Polar Quartic a / sqrt(6 + 3 sqrt 2),
 * a 2 sqrt 3 / sqrt(2 + sqrt 2); Robinson the authalic radius R, 0.8487 R,
 * 0.8487 0.5072 pi R. A plane point whose latitude falls beyond a pole, or
 * that lies where the inverse formulas have no value, has no image. */
KP_PROJECTION_CONVERSION(kp_sinusoidal_fwd);
KP_PROJECTION_CONVERSION(kp_sinusoidal_inv);
KP_PROJECTION_CONVERSION(kp_mollweide_fwd);
KP_PROJECTION_CONVERSION(kp_mollweide_inv);
KP_PROJECTION_CONSTANTS(kp_mollweide_const);
KP_PROJECTION_CONVERSION(kp_eckert_i_fwd);
KP_PROJECTION_CONVERSION(kp_eckert_i_inv);
KP_PROJECTION_CONVERSION(kp_eckert_ii_fwd);
KP_PROJECTION_CONVERSION(kp_eckert_ii_inv);
KP_PROJECTION_CONVERSION(kp_eckert_iii_fwd);
KP_PROJECTION_CONVERSION(kp_eckert_iii_inv);
KP_PROJECTION_CONVERSION(kp_eckert_iv_fwd);
KP_PROJECTION_CONVERSION(kp_eckert_iv_inv);
KP_PROJECTION_CONVERSION(kp_eckert_v_fwd);
KP_PROJECTION_CONVERSION(kp_eckert_v_inv);
KP_PROJECTION_CONVERSION(kp_eckert_vi_fwd);
KP_PROJECTION_CONVERSION(kp_eckert_vi_inv);
KP_PROJECTION_CONVERSION(kp_quartic_authalic_fwd);
KP_PROJECTION_CONVERSION(kp_quartic_authalic_inv);
KP_PROJECTION_CONVERSION(kp_flat_polar_quartic_fwd);
KP_PROJECTION_CONVERSION(kp_flat_polar_quartic_inv);
KP_PROJECTION_CONSTANTS(kp_flat_polar_quartic_const);
KP_PROJECTION_CONVERSION(kp_craster_parabolic_fwd);
KP_PROJECTION_CONVERSION(kp_craster_parabolic_inv);
KP_PROJECTION_CONSTANTS(kp_craster_parabolic_const);
KP_PROJECTION_CONVERSION(kp_loximuthal_fwd);
KP_PROJECTION_CONVERSION(kp_loximuthal_inv);
KP_PROJECTION_CONVERSION(kp_robinson_fwd);
KP_PROJECTION_CONVERSION(kp_robinson_inv);
KP_PROJECTION_CONSTANTS(kp_robinson_const);
KP_PROJECTION_CONVERSION(kp_robinson_kv_fwd);
KP_PROJECTION_CONVERSION(kp_robinson_kv_inv);

/* Aitoff, Hammer-Aitoff, Winkel I and II, Winkel Tripel and Van der Grinten
 * I on the sphere of radius a: Central_Meridian, and Standard_Parallel_1 for
 * the Winkel projections. Winkel Tripel's constants: cos phi1, a/2 and, after
 * the two counts, its inverse's start grid (121 pairs of forward coordinates
 * in units of a/200000 at every 10 degrees of latitude and 20 of longitude).
 * Its inverse refines a start from that grid by Newton's method; a point
 * outside the grid or that does not settle has no image. */
KP_PROJECTION_CONVERSION(kp_aitoff_fwd);
KP_PROJECTION_CONVERSION(kp_aitoff_inv);
KP_PROJECTION_CONVERSION(kp_hammer_aitoff_fwd);
KP_PROJECTION_CONVERSION(kp_hammer_aitoff_inv);
KP_PROJECTION_CONVERSION(kp_winkel_i_fwd);
KP_PROJECTION_CONVERSION(kp_winkel_i_inv);
KP_PROJECTION_CONVERSION(kp_winkel_ii_fwd);
KP_PROJECTION_CONVERSION(kp_winkel_ii_inv);
KP_PROJECTION_CONVERSION(kp_winkel_tripel_fwd);
KP_PROJECTION_CONVERSION(kp_winkel_tripel_inv);
KP_PROJECTION_CONSTANTS(kp_winkel_tripel_const);
KP_PROJECTION_CONVERSION(kp_van_der_grinten_i_fwd);
KP_PROJECTION_CONVERSION(kp_van_der_grinten_i_inv);

/* Fuller on the sphere of radius a: the icosahedron's faces unfolded, each
 * drawn by Gray's transformation of its gnomonic projection; Option (slot
 * 15) 1 to 20 draws that face whole where the nearest face would not hold a
 * point, 106 and 206 face 6, 117 and 217 face 17 with their pieces joined
 * at one of their places. Central_Meridian is not read. A plane point off
 * the map (or off the places an Option keeps) has no image. */
KP_PROJECTION_CONVERSION(kp_fuller_fwd);
KP_PROJECTION_CONVERSION(kp_fuller_inv);
/* The face tables, from index 1: the centres (longitude, latitude), the
 * turns (r0, r1, r2) into each face's frame, and per map slot (21: the right
 * half of face 6, 22: the left third of face 17, 23: face 6 whole at the
 * left end) the turn and the centre's position in units of a. */
extern const double gcentroid[21][2];
extern const double rotation[21][3];
extern const double plane_rotation[24];
extern const double xy_shift[24][2];

/* Cube on the sphere of radius a: Central_Meridian and Option (slot 15).
 * Options 0 to 15 put the north cap over column Option div 4 and the south
 * cap under column Option mod 4 of the belt (other values are held to 0 to
 * 15); 901 and 902 draw the northern or southern hemisphere as one square
 * about its pole. A plane point outside the map has no image. */
KP_PROJECTION_CONVERSION(kp_cube_fwd);
KP_PROJECTION_CONVERSION(kp_cube_inv);

/* How three collinear points lie on their line (kp_isccw's kind). */
enum {
  KP_P2_BETWEEN = 3, /* P2 between P0 and P1 */
  KP_P1_BETWEEN = 4, /* P1 between P0 and P2 */
  KP_P0_BETWEEN = 5, /* P0 between P1 and P2 */
  KP_P2_AT_P0 = 6    /* P2 (or both) at P0 */
};
/* Orientation of P0, P1, P2: turn 1 counter-clockwise, -1 clockwise, 0
 * collinear, and then kind tells how they lie (0 when they turn). */
void kp_isccw(double x0, double y0, double x1, double y1, double x2, double y2, int8_t *turn,
              uint8_t *kind);
/* 1 when P lies in the triangle P1 P2 P3 or on its boundary, else 0; a
 * triangle on a line holds the points between its ends. */
int32_t kp_intriangle(double x1, double y1, double x2, double y2, double x3, double y3, double px,
                      double py);

#undef KP_PROJECTION_CONVERSION
#undef KP_PROJECTION_CONSTANTS

#ifdef __cplusplus
}
#endif

#endif
