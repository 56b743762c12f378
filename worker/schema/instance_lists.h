/* The instance's lock, user and statistics lists and its status. Each list
 * is one malloc'ed array freed with instance_list_free (none for an empty
 * list); a lock entry names the worker process of the connection holding
 * it. A failure keeps the instance's extended error and gives an empty
 * list. */
#ifndef WORKER_SCHEMA_INSTANCE_LISTS_H
#define WORKER_SCHEMA_INSTANCE_LISTS_H

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_instance_records.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE get_all_layer_locks(Server_Connection *conn, VL_INSTANCE_LOCK **list, int32_t *count);
VL_ERROR_CODE get_all_objectlocks(Server_Connection *conn, VL_OBJECTLOCKINFO **list,
                                  int32_t *count);
VL_ERROR_CODE get_all_state_locks(Server_Connection *conn, VL_INSTANCE_STATE_LOCK **list,
                                  int32_t *count);
VL_ERROR_CODE get_all_table_locks(Server_Connection *conn, VL_INSTANCE_TABLE_LOCK **list,
                                  int32_t *count);
VL_ERROR_CODE get_all_stats_locks(Server_Connection *conn, VL_INSTANCE_STATS **list,
                                  int32_t *count);
VL_ERROR_CODE get_all_users(Server_Connection *conn, VL_INSTANCE_USER **list, int32_t *count);
VL_ERROR_CODE get_all_version_locks(Server_Connection *conn, VL_INSTANCE_VERSION_LOCK **list,
                                    int32_t *count);
void instance_list_free(void *list);
/* The worker's release (9.1.0, 91003), the number of connections and the
 * system mode. */
VL_ERROR_CODE get_status(Server_Connection *conn, VL_INSTANCE_STATUS *status);
/* Administrator only (-25). */
VL_ERROR_CODE alter_instance_status(Server_Connection *conn, int32_t option);

#ifdef __cplusplus
}
#endif

#endif
