/* States of the versioned tree as the client manages them: create, open,
 * close, lock, merge, trim, delete and look up. Not built yet: each
 * operation answers -83 and hands out nothing. */
#ifndef WORKER_STREAMS_STATES_H
#define WORKER_STREAMS_STATES_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

VL_ERROR_CODE state_close(struct Server_Connection *conn, int32_t state_id);
VL_ERROR_CODE state_open(struct Server_Connection *conn, int32_t state_id);
VL_ERROR_CODE state_unlock(struct Server_Connection *conn, int32_t state_id);
VL_ERROR_CODE state_compress_tree(struct Server_Connection *conn);
/* Fill the record with the new state (its lineage allocated). */
VL_ERROR_CODE state_create(struct Server_Connection *conn, VL_STATEINFO *state, int32_t parent_id);
VL_ERROR_CODE state_new_edit(struct Server_Connection *conn, VL_STATEINFO *state,
                             int32_t parent_id);
/* flag 1: the state itself; 0: the id was asked for through its complement. */
VL_ERROR_CODE state_get(struct Server_Connection *conn, int32_t state_id, int32_t flag,
                        VL_STATEINFO *state);
VL_ERROR_CODE state_get_list(struct Server_Connection *conn, const char *where, VL_STATEINFO **list,
                             int32_t *count);
/* Frees the list and each state's lineage. */
void state_free_list(int32_t count, VL_STATEINFO *list);
VL_ERROR_CODE state_lock(struct Server_Connection *conn, int32_t state_id, int32_t lock_type);
VL_ERROR_CODE state_merge(struct Server_Connection *conn, int32_t parent_id, int32_t changes_id,
                          VL_STATEINFO *merged);
VL_ERROR_CODE state_remove(struct Server_Connection *conn, int32_t state_id, int32_t check);
VL_ERROR_CODE state_delete_range(struct Server_Connection *conn, int32_t lowest, int32_t highest);
VL_ERROR_CODE state_trim_tree(struct Server_Connection *conn, int32_t lowest, int32_t highest,
                              int32_t check);

#ifdef __cplusplus
}
#endif

#endif
