/* Object locks of applications. Not built yet: each operation answers -83
 * and hands out nothing. */
#ifndef WORKER_SCHEMA_OBJECT_LOCKS_H
#define WORKER_SCHEMA_OBJECT_LOCKS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE objectlock_lock(Server_Connection *conn, VL_OBJECTLOCKINFO *lock, int32_t mode);
VL_ERROR_CODE objectlock_unlock(Server_Connection *conn, VL_OBJECTLOCKINFO *lock, int32_t all);
/* The locks that match the example. */
VL_ERROR_CODE objectlock_get_list(Server_Connection *conn, VL_OBJECTLOCKINFO *example,
                                  VL_OBJECTLOCKINFO **list, int32_t *count);
void objectlock_free_list(int32_t count, VL_OBJECTLOCKINFO *list);

#ifdef __cplusplus
}
#endif

#endif
