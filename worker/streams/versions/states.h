/* States of the versioned tree as the client manages them: look-ups,
 * creation, opening, closing, client locks, new edit states, merging,
 * trimming, removing and compressing. On a READONLY instance every change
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
/* The administrator's compress of the whole tree, recorded in
 * COMPRESS_LOG: unheld leaves removed, chains of single-child ancestors
 * trimmed into the state below them. -25; -406 while another runs. */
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
/* A new open child of the closed parent receiving the changes of the
 * branch of changes_id since it left the parent's path; the record (with
 * its lineage) in *merged. -176 for an open parent; -191; -25 for a
 * modified table without INSERT and DELETE (nothing written); a failed
 * table's copy, the new state then deleted again. */
VL_ERROR_CODE state_merge(struct Server_Connection *conn, int32_t parent_id, int32_t changes_id,
                          VL_STATEINFO *merged);
/* Removes the state's rows from every table it modified, then its
 * definition; a failed table keeps the state defined and is the result.
 * check 0 is the compress's form: no lock, ownership, children or version
 * test. -25; -175; -179; -191. */
VL_ERROR_CODE state_remove(struct Server_Connection *conn, int32_t state_id, int32_t check);
/* Removes the chain from lowest to highest on highest's lineage. -190
 * when highest is not below lowest; -25 when a table of the chain cannot
 * be changed (nothing removed). */
VL_ERROR_CODE state_delete_range(struct Server_Connection *conn, int32_t lowest, int32_t highest);
/* Trims the chain from lowest up to highest's parent into highest (into
 * the base tables for lowest 0, the administrator's only, highest's
 * versions then at state 0). Each table's trim commits on its own: a
 * failed table is the result, the chain still defined, and the same trim
 * run again finishes. -190; -172; -179; -25; -191. */
VL_ERROR_CODE state_trim_tree(struct Server_Connection *conn, int32_t lowest, int32_t highest,
                              int32_t check);

#ifdef __cplusplus
}
#endif

#endif
