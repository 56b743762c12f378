/* Military Grid Reference System strings of geographic points, and back.
 *
 * Points are (longitude, latitude) pairs in the angular unit of the given
 * geographic system; its spheroid carries the Universal Transverse Mercator
 * grid between latitudes -80 and 84 degrees and the Universal Polar
 * Stereographic grid beyond them.
 */
#ifndef KP_MGRS_H
#define KP_MGRS_H

#include "kpproj.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for the longest grid reference (21 characters) and its NUL. */
#define KP_MGRS_BUFFER 22

/* Lettering styles: the standard lettering, the alternative one (row
 * letters 10 further on), or automatic: the alternative lettering for the
 * Bessel 1841 and Clarke 1880 and 1866 spheroids (Clarke 1866 keeps the
 * standard one in zones 47 to 55), the standard one otherwise. */
#define KP_MGRS_STANDARD    1
#define KP_MGRS_ALTERNATIVE 2
#define KP_MGRS_AUTOMATIC   0

/* Writes the grid reference of each point into strings[i] (a buffer of at
 * least KP_MGRS_BUFFER bytes) with `precision` digits per coordinate (held
 * to 0..8; 5 is 1 m), digits truncated or, when to_nearest is nonzero,
 * rounded to the nearest grid unit. A point whose coordinates are not finite
 * or whose latitude lies beyond a pole gets an empty string. Returns the
 * number of strings written (0 for n < 1). */
int32_t kp_geog_to_mgrs(KP_GEOGCS gcs, int32_t n, const double *points, int32_t precision,
                        int32_t to_nearest, char **strings);
int32_t kp_geog_to_mgrs_extended(KP_GEOGCS gcs, int32_t n, const double *points, int32_t precision,
                                 int32_t to_nearest, int32_t style, char **strings);

/* Reads each grid reference (null allowed) into points[i]: the south-west
 * corner of its grid square. Leading blanks and zeros are skipped; a string
 * that is not a grid reference, or whose position lies outside its latitude
 * band, gives a NaN pair. Returns the number of strings read. */
int32_t kp_mgrs_to_geog(KP_GEOGCS gcs, int32_t n, const char *const *strings, double *points);
int32_t kp_mgrs_to_geog_extended(KP_GEOGCS gcs, int32_t n, const char *const *strings,
                                 int32_t style, double *points);

#ifdef __cplusplus
}
#endif

#endif
