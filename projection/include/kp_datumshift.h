/* Datum transformation driver and the parametric transformation methods.
 *
 * Points are n pairs of doubles (longitude, latitude). The driver takes them
 * in the angular unit of their geographic system; the methods take radians
 * from Greenwich. Heights are n ellipsoidal heights in metres, or null for
 * heights of 0 that are not returned. Every method has the KP_METHOD_FUNC
 * argument list and returns n.
 */
#ifndef KP_DATUMSHIFT_H
#define KP_DATUMSHIFT_H

#include "kpproj.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Moves n points from the transformation's source system to its target
 * system (geog1_to_geog2) or back (geog2_to_geog1), in place. Returns what
 * the method returns, normally n; 0 for a longitude rotation between
 * different datums, which leaves the points alone. */
int32_t kp_geog1_to_geog2(KP_GEOGTRAN gt, int32_t n, double *points, double *heights);
int32_t kp_geog2_to_geog1(KP_GEOGTRAN gt, int32_t n, double *points, double *heights);

#define KP_DATUMSHIFT_METHOD(name)                                                                         \
    int32_t name(const double *source_spheroid, const double *target_spheroid, const double *values,        \
                 const char *dataset, int32_t n, double *points, double *heights, const int32_t *ivals,   \
                 const float *fvals, const double *dvals)

KP_DATUMSHIFT_METHOD(kp_longitude_rotation_ccw);
KP_DATUMSHIFT_METHOD(kp_geocentric_translation_fwd);
KP_DATUMSHIFT_METHOD(kp_geocentric_translation_inv);
KP_DATUMSHIFT_METHOD(kp_bursa_wolf_fwd);
KP_DATUMSHIFT_METHOD(kp_bursa_wolf_inv);
KP_DATUMSHIFT_METHOD(kp_coordinate_frame_fwd);
KP_DATUMSHIFT_METHOD(kp_coordinate_frame_inv);
KP_DATUMSHIFT_METHOD(kp_position_vector_fwd);
KP_DATUMSHIFT_METHOD(kp_position_vector_inv);
KP_DATUMSHIFT_METHOD(kp_molodensky_fwd);
KP_DATUMSHIFT_METHOD(kp_molodensky_inv);
KP_DATUMSHIFT_METHOD(kp_molodensky_abridged_fwd);
KP_DATUMSHIFT_METHOD(kp_molodensky_abridged_inv);
KP_DATUMSHIFT_METHOD(kp_molodensky_badekas_fwd);
KP_DATUMSHIFT_METHOD(kp_molodensky_badekas_inv);

#undef KP_DATUMSHIFT_METHOD

#ifdef __cplusplus
}
#endif

#endif
