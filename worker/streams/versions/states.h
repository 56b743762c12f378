/* States of the versioned tree as the client manages them: look-ups,
 * creation, opening, closing, client locks and new edit states. Merging,
 * compressing, trimming and removing states are not built yet: they
 * answer -83 and hand out nothing. On a READONLY instance every change
 * answers the instance's read-only status. */
#ifndef WORKER_STREAMS_VERSIONS_STATES_H
#define WORKER_STREAMS_VERSIONS_STATES_H

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_table_records.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* Close or reopen a state its owner (or the administrator) may write:
 * 0 also when it already is so; -25; -175 reopening a state with
 * children; -191; -172. */
VL_ERROR_CODE state_close(struct Server_Connection *conn, int32_t state_id);
VL_ERROR_CODE state_open(struct Server_Connection *conn, int32_t state_id);
/* Client locks (types 0-3): lock reads the state first; unlock answers
 * -48 without a manual lock of this connection. */
VL_ERROR_CODE state_lock(struct Server_Connection *conn, int32_t state_id, int32_t lock_type);
VL_ERROR_CODE state_unlock(struct Server_Connection *conn, int32_t state_id);
VL_ERROR_CODE state_compress_tree(struct Server_Connection *conn);
/* A child of the closed parent, open or closed as the record's closing
 * time says; the record comes back with its id, lineage and creation
 * time. -176 under an open parent. */
VL_ERROR_CODE state_create(struct Server_Connection *conn, VL_STATEINFO *state, int32_t parent_id);
/* A new edit state under the state (read access when it is closed, write
 * access when open). */
VL_ERROR_CODE state_new_edit(struct Server_Connection *conn, VL_STATEINFO *state,
                             int32_t parent_id);
/* flag 1: with lineage; 0: without. */
VL_ERROR_CODE state_get(struct Server_Connection *conn, int32_t state_id, int32_t flag,
                        VL_STATEINFO *state);
/* The states matching a condition on the STATES columns (all for a null
 * or blank one), each with its lineage; -66 for a clause that is not one
 * plain condition. */
VL_ERROR_CODE state_get_list(struct Server_Connection *conn, const char *where, VL_STATEINFO **list,
                             int32_t *count);
/* Frees the list and each state's lineage. */
void state_free_list(int32_t count, VL_STATEINFO *list);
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
