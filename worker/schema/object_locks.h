/* Object locks of applications: kept in the server cache under the
 * connection's id, keyed by object id, object type and application id. */
#ifndef WORKER_SCHEMA_OBJECT_LOCKS_H
#define WORKER_SCHEMA_OBJECT_LOCKS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The cache's status: 0; -49 when another connection holds a conflicting
 * lock. */
VL_ERROR_CODE objectlock_lock(Server_Connection *conn, VL_OBJECTLOCKINFO *lock, int32_t mode);
/* `all` not 0 picks the automatic lock, else the manual one; -48 when none
 * is held. */
VL_ERROR_CODE objectlock_unlock(Server_Connection *conn, VL_OBJECTLOCKINFO *lock, int32_t all);
/* The locks of every connection that match the example's non-zero object
 * id, object type and application id, with their holders' names. */
VL_ERROR_CODE objectlock_get_list(Server_Connection *conn, VL_OBJECTLOCKINFO *example,
                                  VL_OBJECTLOCKINFO **list, int32_t *count);
void objectlock_free_list(int32_t count, VL_OBJECTLOCKINFO *list);

#ifdef __cplusplus
}
#endif

#endif
