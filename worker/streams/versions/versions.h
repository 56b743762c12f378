/* Named versions: create, change, rename, lock, delete and look up. A
 * version another user may not read is answered -126, as if it did not
 * exist; names go through sv_version_parse (-66 before any statement).
 * On a READONLY instance every change answers the instance's read-only
 * status. */
#ifndef WORKER_STREAMS_VERSIONS_VERSIONS_H
#define WORKER_STREAMS_VERSIONS_VERSIONS_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

VL_ERROR_CODE version_alter(struct Server_Connection *conn, VL_VERSIONINFO *version);
VL_ERROR_CODE version_alter_state(struct Server_Connection *conn, VL_VERSIONINFO *version,
                                  int32_t state_id);
/* Fills the record with the created version. */
VL_ERROR_CODE version_create(struct Server_Connection *conn, VL_VERSIONINFO *version,
                             int32_t unique_name);
VL_ERROR_CODE version_remove(struct Server_Connection *conn, const char *name);
VL_ERROR_CODE version_alter_name(struct Server_Connection *conn, const char *old_name,
                                 const char *new_name);
VL_ERROR_CODE version_get(struct Server_Connection *conn, const char *name,
                          VL_VERSIONINFO *version);
VL_ERROR_CODE version_get_by_id(struct Server_Connection *conn, int32_t id,
                                VL_VERSIONINFO *version);
VL_ERROR_CODE version_get_list(struct Server_Connection *conn, const char *where,
                               VL_VERSIONINFO **list, int32_t *count);
void version_free_list(int32_t count, VL_VERSIONINFO *list);
VL_ERROR_CODE version_lock(struct Server_Connection *conn, const char *name, int32_t mode);
VL_ERROR_CODE version_unlock(struct Server_Connection *conn, const char *name);
VL_ERROR_CODE version_get_locks(struct Server_Connection *conn, const char *name,
                                VL_VERSION_LOCK **list, int32_t *count);
void version_free_lock_list(int32_t count, VL_VERSION_LOCK *list);
/* Records the DEFAULT version's new state as the default state (other
 * versions: nothing), its stamp committed outside a user transaction. */
VL_ERROR_CODE version_note_default_state(struct Server_Connection *conn, const char *owner,
                                         const char *name, int32_t state_id);

#ifdef __cplusplus
}
#endif

#endif
