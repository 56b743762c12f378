/* Legacy keyword projection file: a line-oriented text of keywords (PROJECTION,
 * DATUM, UNITS, ZUNITS, ...) and parameter lines.
 *
 * Every operation reports through its status pointer: when it is null the
 * operation returns null and does nothing else; otherwise it is set to 0
 * first and to one of the codes below on failure. Objects returned belong to
 * the caller. Numbers are read with a decimal point whatever the process
 * locale, and no line length limit applies.
 */
#ifndef KP_PRJFILE_H
#define KP_PRJFILE_H

#include "kpproj.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KP_PRJ_OK               0
#define KP_PRJ_NO_INPUT         (-100) /* path null, or text null or empty */
#define KP_PRJ_CANNOT_OPEN      (-101) /* the file cannot be opened or is too long */
#define KP_PRJ_BAD_KEYWORD      (-102) /* a header line starts with no keyword */
#define KP_PRJ_TOO_MANY_LINES   (-103) /* more than 15 lines after PARAMETERS */
#define KP_PRJ_BAD_UNITS        (-104) /* a UNITS or ZUNITS number not above 0 */
#define KP_PRJ_BAD_SPHEROID     (-105)
#define KP_PRJ_BAD_DATUM        (-106)
#define KP_PRJ_BAD_PROJECTION   (-107)
#define KP_PRJ_BAD_RSO_TYPE     (-108)
#define KP_PRJ_BAD_ZONE         (-109)
#define KP_PRJ_NO_ZUNITS        (-110) /* the file names no vertical unit */
#define KP_PRJ_UNSUPPORTED_UNIT (-121) /* a geographic unit other than rad, deg, min, sec */
#define KP_PRJ_PRIME_MERIDIAN   (-122) /* a prime meridian other than Greenwich */
#define KP_PRJ_NO_LEGACY_FORM   (-123) /* a projection the format does not know */
#define KP_PRJ_NEEDS_SPHERE     (-124) /* a sphere-only projection on an ellipsoid */
#define KP_PRJ_NOT_EXPRESSIBLE  (-125) /* a scale factor or parameter set the format lacks */
#define KP_PRJ_OTHER_ORIGIN     (-126) /* a fixed grid with another origin */
#define KP_PRJ_LOCAL_AZIMUTH    (-127) /* a local projection with an azimuth */
#define KP_PRJ_FAILED           (-200) /* memory or object construction */

/* The geographic or projected system of a file or of a text. State plane
 * zones (chosen by ZONE or FIPSZONE, the datum NAD27, NAD83 or HPGN and the
 * units) and the national grids come from the predefined systems, converted
 * to other units and shifted where the file asks for it. */
KP_COORDSYS kp_coordsys_from_prjfile(const char *path, int32_t *status);
KP_COORDSYS kp_coordsys_from_prjstring(const char *text, int32_t *status);

/* The vertical unit (ZUNITS) of a file or of a text. */
KP_UNIT kp_zunit_from_prjfile(const char *path, int32_t *status);
KP_UNIT kp_zunit_from_prjstring(const char *text, int32_t *status);

/* Writes a geographic or projected system (-100 for anything else) and an
 * optional vertical unit as a file, or into a buffer of `size` bytes. Nothing
 * is written when the system cannot be expressed; the file variant reports
 * -101 when the file cannot be opened, written or closed, the buffer variant
 * -200 when the text does not fit (the buffer is then left as it was). */
void kp_coordsys_to_prjfile(KP_COORDSYS cs, KP_UNIT zunit, const char *path, int32_t *status);
void kp_coordsys_to_prjstring(KP_COORDSYS cs, KP_UNIT zunit, char *buffer, int32_t size,
                              int32_t *status);

#ifdef __cplusplus
}
#endif

#endif
