/* Qualified version names ("owner.name", or "name" of the current user)
 * checked before any statement. */
#ifndef WORKER_STREAMS_VERSIONS_VERSION_NAMES_H
#define WORKER_STREAMS_VERSIONS_VERSION_NAMES_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

#define SV_VERSION_OWNER_SIZE 32
#define SV_VERSION_NAME_SIZE  64

/* Outcomes of a check. */
#define SV_VERSION_NAME_OK        0
#define SV_VERSION_NAME_TOO_LONG  1 /* the owner or the name does not fit its field */
#define SV_VERSION_NAME_MALFORMED 2 /* empty, an empty owner or name, more than one '.' */

/* How the name stands against the fields. */
int32_t sv_version_name_check(const char *qualified);
/* The owner (upper case; the current user's without one) and the name:
 * 0, or -66 for a name the check does not pass. */
VL_ERROR_CODE sv_version_parse(struct Server_Connection *conn, const char *qualified,
                               char owner[SV_VERSION_OWNER_SIZE],
                               char name[SV_VERSION_NAME_SIZE]);
/* 1 when owner and name are the DEFAULT version's ("DEFAULT" of the
 * administrator). */
int32_t sv_version_is_default(struct Server_Connection *conn, const char *owner, const char *name);

#ifdef __cplusplus
}
#endif

#endif
