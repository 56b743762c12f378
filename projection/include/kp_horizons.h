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
