/* The DBMS layer's release and build texts, and the instance status set for
 * a client of a direct connection (the client library finds
 * VLS_get_release and VLS_set_status by name). */
#ifndef VLM_DBRELEASE_H
#define VLM_DBRELEASE_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_release.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Major 9, minor 1, release 91003 and the description "<DBMS name>
 * <build text> <build date>"; the third version number stays as the
 * caller set it. Returns 0. */
VL_ERROR_CODE VLS_get_release(VL_RELEASE *release);

/* Points each given out-parameter at a fixed text: the DBMS name
 * "Oracle9i", the build date and the build text (" Build <number>").
 * Returns the build text. */
const char *DB_dbms_get_rev(const char **dbms_name, const char **build_date,
                            const char **build_text);

/* Opens the administrator instance with the password (scrambled for the
 * current release, as the client library scrambles it), sets the instance status (2 for 2, 1 for any other value) and
 * closes the instance again. The status of the open or of the setting;
 * 1 for a missing password or one that cannot be unscrambled. */
int32_t VLS_set_status(const char *scrambled_password, int32_t status);

#ifdef __cplusplus
}
#endif

#endif
