/* Horizons of projections: the area in which a projection gives meaningful
 * results, as KP_HORIZON records (kpproj.h).
 *
 * A geographic horizon function takes the spheroid values {a, e2} and the
 * 16 parameter values by slot (radians and metres, as the drivers of
 * kpproj.h prepare them) and returns one record in radians: a box (flag 0,
 * lower-left then upper-right corner) or a closed ring (flag 1), valid
 * inside (kind 1) or outside (kind 0). Rings are drawn around their centre
 * without wrapping, so their longitudes may pass +-pi; `code` says which
 * copies shifted by one turn (1 west, 2 east, 3 both) are valid as well.
 * Null when the parameters give no usable horizon (an angle that is not a
 * finite number included) or memory runs out. Freed with kp_horizon_del.
 */
#ifndef KP_HORIZONS_H
#define KP_HORIZONS_H

#include "kpproj.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KP_GEOGRAPHIC_HORIZON(name) KP_HORIZON *name(const double *spheroid, double *parameters)

/* The band around the central meridian by the latitudes of +-89 degrees. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_mercator);
/* The whole turn twice over for both standard parallels at one pole, the
 * band by all latitudes otherwise (Albers and Equidistant_Conic alike). */
KP_GEOGRAPHIC_HORIZON(kp_horizon_albers);
KP_GEOGRAPHIC_HORIZON(kp_horizon_equidistant_conic);
/* Polar cap box, the Mercator box for parallels symmetric about the
 * equator, null for one parallel at a pole and the other not, else the
 * band limited on the side of the cone's apex. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_lambert_conformal_conic);
/* The meridian +-45 degrees on a spheroid; on a sphere the exclusion of a
 * thin strip along the equator on the far side. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_cassini);
/* The meridian +-45 degrees on a spheroid; on a sphere the exclusion of
 * one-degree circles around the two singular points joined by a strip
 * along the equator through the far side (2883 vertices). */
KP_GEOGRAPHIC_HORIZON(kp_horizon_transverse_mercator);
/* The meridian +-80 degrees by +-89 degrees on a spheroid; on a sphere the
 * transverse Mercator ring. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_tm_complex);

/* Caps around the centre of azimuthal and perspective projections, or the
 * exclusion of a small cap around its antipode (kp_circle_horizon). */
KP_GEOGRAPHIC_HORIZON(kp_horizon_lambert_azimuthal_eqarea);
KP_GEOGRAPHIC_HORIZON(kp_horizon_azimuthal_equidistant);
KP_GEOGRAPHIC_HORIZON(kp_horizon_stereographic);
KP_GEOGRAPHIC_HORIZON(kp_horizon_stereographic_np);
KP_GEOGRAPHIC_HORIZON(kp_horizon_stereographic_sp);
KP_GEOGRAPHIC_HORIZON(kp_horizon_krovak);
KP_GEOGRAPHIC_HORIZON(kp_horizon_new_zealand_map_grid);
KP_GEOGRAPHIC_HORIZON(kp_horizon_orthographic);
KP_GEOGRAPHIC_HORIZON(kp_horizon_local);
KP_GEOGRAPHIC_HORIZON(kp_horizon_gnomonic);
/* The cap seen from the viewpoint at Height (slot 15) above the centre,
 * less an inset; null for a height that is not above 0. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_vertical_ns_perspective);

/* The exclusion of a band 100 units (of a) wide on each side of the arc
 * joining the antipodes of the two control points (slots 8, 3 and 9, 4),
 * on the sphere of radius a: one ring, the circle horizon of the antipode
 * for coinciding points, null for antipodal ones. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_twopoint_equidistant);
/* The oblique Mercator horizons: a whole-world box for a central line on
 * or within a degree of the equator, else the exclusion of the central
 * line's polar caps joined by a strip along the cut through the point
 * opposite the natural origin (one ring, longitudes not wrapped). The
 * azimuth form reads Azimuth, Longitude_Of_Center and Latitude_Of_Center;
 * the two-point form turns its points into those and gives null for
 * coinciding points or both on one pole. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_hotine_azimuth);
KP_GEOGRAPHIC_HORIZON(kp_horizon_hotine_two_point);
/* The Fuller net by Option (slot 15), on the sphere of radius a: for the
 * whole net 13 records excluding bands 50 units (of a sphere of radius
 * 6378137) wide on each side of the lines cutting the net open; for one face
 * or one part of a cut face the inclusion ring of its sides (faces 10 and
 * 15, which hold a pole, unwrapped over two turns and closed along it). */
KP_GEOGRAPHIC_HORIZON(kp_horizon_fuller);
/* The Cube layout by Option (slot 15) about the central meridian (slot 2):
 * the hemisphere box of layouts 901 and 902, else the exclusion of slivers
 * 4e-7 wide along the seam opposite the central meridian and the parallels
 * 45 degrees north and south beside the faces that carry no polar face, as
 * one ring or, for layouts 2, 3, 7, 8, 12 and 13, two. */
KP_GEOGRAPHIC_HORIZON(kp_horizon_cube);
/* Cube's raster pieces, only for layout 1 about Greenwich (null otherwise):
 * nine rings, the equatorial band and the four quarters of each polar cap
 * (geographic), or the belt and the polar squares each cut into four
 * triangles at its centre (projected, false origin included). */
KP_GEOGRAPHIC_HORIZON(kp_horizon_gcs_raster_cube);
KP_GEOGRAPHIC_HORIZON(kp_horizon_pcs_raster_cube);

/* Projected horizons: the valid area in metres relative to the false
 * origin, one record with code 0, either a box computed directly (flag 0)
 * or an inclusion ring (flag 1) built in longitude and latitude along the
 * boundary of the valid area and converted by the projection's forward
 * function. The functions may overwrite their copy of the parameters (the
 * world, transverse and conic outlines are drawn around Greenwich). */
#define KP_PROJECTED_HORIZON(name) KP_HORIZON *name(const double *spheroid, double *parameters)

/* Boxes: the normal cylindrical projections (Cylindrical_Equal_Area null for
 * a polar standard parallel). */
KP_PROJECTED_HORIZON(kp_horizon_pcs_plate_carree);
KP_PROJECTED_HORIZON(kp_horizon_pcs_equidistant_cylindrical);
KP_PROJECTED_HORIZON(kp_horizon_pcs_miller_cylindrical);
KP_PROJECTED_HORIZON(kp_horizon_pcs_gall_stereographic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_mercator);
KP_PROJECTED_HORIZON(kp_horizon_pcs_behrmann);
KP_PROJECTED_HORIZON(kp_horizon_pcs_cylindrical_eqarea);
/* The world outline to pointed poles (1465 vertices). */
KP_PROJECTED_HORIZON(kp_horizon_pcs_aitoff);
KP_PROJECTED_HORIZON(kp_horizon_pcs_craster_parabolic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_hammer_aitoff);
KP_PROJECTED_HORIZON(kp_horizon_pcs_mollweide);
KP_PROJECTED_HORIZON(kp_horizon_pcs_polyconic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_quartic_authalic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_sinusoidal);
KP_PROJECTED_HORIZON(kp_horizon_pcs_van_der_grinten_i);
/* The world outline to flat poles (1467 vertices). */
KP_PROJECTED_HORIZON(kp_horizon_pcs_eckert_iii);
KP_PROJECTED_HORIZON(kp_horizon_pcs_eckert_iv);
KP_PROJECTED_HORIZON(kp_horizon_pcs_eckert_v);
KP_PROJECTED_HORIZON(kp_horizon_pcs_eckert_vi);
KP_PROJECTED_HORIZON(kp_horizon_pcs_flat_polar_quartic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_loximuthal);
KP_PROJECTED_HORIZON(kp_horizon_pcs_robinson);
KP_PROJECTED_HORIZON(kp_horizon_pcs_robinson_kv);
KP_PROJECTED_HORIZON(kp_horizon_pcs_times);
KP_PROJECTED_HORIZON(kp_horizon_pcs_winkel_i);
KP_PROJECTED_HORIZON(kp_horizon_pcs_winkel_ii);
KP_PROJECTED_HORIZON(kp_horizon_pcs_winkel_tripel);
/* The flat-pole outline by seven vertices. */
KP_PROJECTED_HORIZON(kp_horizon_pcs_eckert_i);
KP_PROJECTED_HORIZON(kp_horizon_pcs_eckert_ii);
/* The band of the meridians 45 degrees either side on a spheroid (80 by 89
 * degrees for the complex form); on a sphere the Cassini box and the image
 * of the spherical transverse Mercator horizon. */
KP_PROJECTED_HORIZON(kp_horizon_pcs_cassini);
KP_PROJECTED_HORIZON(kp_horizon_pcs_transverse_mercator);
KP_PROJECTED_HORIZON(kp_horizon_pcs_tm_complex);
/* Bonne's world outline with sides inset near the pole; the cones of
 * Albers, the equidistant conic and Lambert's conformal conic (a box for
 * parallels symmetric about the equator, null where the geographic horizon
 * is null or both parallels are opposite poles). */
KP_PROJECTED_HORIZON(kp_horizon_pcs_bonne);
KP_PROJECTED_HORIZON(kp_horizon_pcs_albers);
KP_PROJECTED_HORIZON(kp_horizon_pcs_equidistant_conic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_lambert_conformal_conic);
/* The unfolded net by Option (slot 15): the whole net, one triangle, or the
 * quadrilateral of face 117. */
KP_PROJECTED_HORIZON(kp_horizon_pcs_fuller);
/* The cross of Cube's layout (Option, slot 15), 15 vertices, or the
 * hemisphere box of layouts 901 and 902. */
KP_PROJECTED_HORIZON(kp_horizon_pcs_cube);
/* The images of the boundaries of the azimuthal and perspective caps (the
 * polar stereographic circle drawn in the plane), null where the
 * geographic horizon is. */
KP_PROJECTED_HORIZON(kp_horizon_pcs_azimuthal_equidistant);
KP_PROJECTED_HORIZON(kp_horizon_pcs_lambert_azimuthal_eqarea);
KP_PROJECTED_HORIZON(kp_horizon_pcs_stereographic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_double_stereographic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_stereographic_np);
KP_PROJECTED_HORIZON(kp_horizon_pcs_stereographic_sp);
KP_PROJECTED_HORIZON(kp_horizon_pcs_krovak);
KP_PROJECTED_HORIZON(kp_horizon_pcs_new_zealand_map_grid);
KP_PROJECTED_HORIZON(kp_horizon_pcs_orthographic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_local);
KP_PROJECTED_HORIZON(kp_horizon_pcs_gnomonic);
KP_PROJECTED_HORIZON(kp_horizon_pcs_vertical_ns_perspective);
/* The images of the oblique Mercator and two-point equidistant geographic
 * horizons run backwards (an equatorial box by its four corners). */
KP_PROJECTED_HORIZON(kp_horizon_pcs_hotine_azimuth_natorigin);
KP_PROJECTED_HORIZON(kp_horizon_pcs_hotine_azimuth_center);
KP_PROJECTED_HORIZON(kp_horizon_pcs_rso_natorigin);
KP_PROJECTED_HORIZON(kp_horizon_pcs_rso_center);
KP_PROJECTED_HORIZON(kp_horizon_pcs_hotine_two_point_natorigin);
KP_PROJECTED_HORIZON(kp_horizon_pcs_hotine_two_point_center);
KP_PROJECTED_HORIZON(kp_horizon_pcs_twopoint_equidistant);

/* The cap of angular `radius` (0 < radius < pi) around (longitude,
 * latitude) on the spheroid {a, e2}, its boundary sampled every `step`
 * degrees of azimuth (0 < step <= 360): a box for a polar centre or an
 * equatorial hemisphere, else a ring clear of, touching or containing a
 * pole. A radius above pi/2 gives the exclusion (kind 0) of the cap of
 * pi - radius around the antipode. Null for other arguments. */
KP_HORIZON *kp_circle_horizon(double a, double e2, double longitude, double latitude, double radius,
                              double step);

/* Samples the geodesic from (lon1, lat1) to (lon2, lat2) into n >= 2 points
 * at equal distances, the two ends exactly as given; nothing for n < 2. */
void kp_geodesic_coordarray(double a, double e2, double lon1, double lat1, double lon2, double lat2,
                            double *points, int32_t n);

#ifdef __cplusplus
}
#endif

#endif
