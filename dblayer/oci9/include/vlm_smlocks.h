/* The connection's own layer, state and table locks kept in its server
 * cache, so that an automatic lock that a stronger lock of the connection
 * already covers is taken without a lock row; and the scans and listings
 * of the lock rows of every connection. With the record's no-locking flag
 * every add, delete and modify answers 0 and changes nothing. */
#ifndef VLM_SMLOCKS_H
#define VLM_SMLOCKS_H

#include <stdint.h>

#include "vlm_dblocks.h"
#include "vlm_errlog.h"
#include "vlm_smserver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A state lock of this connection; in_table is 0 for an automatic lock
 * covered by a stronger lock of the connection and held without a row. */
typedef struct SM_STATE_LOCK_NODE {
  int32_t vlm_id;
  int32_t state_id;
  int16_t lock_type;
  int32_t in_table;
} SM_STATE_LOCK_NODE;

/* Visitors: 0 goes on, any other value stops the scan. */
typedef int32_t (*SM_LAYER_LOCK_VISITOR)(void *context, const layer_lock_t *row);
typedef int32_t (*SM_STATE_LOCK_VISITOR)(void *context, const state_lock_t *row);
typedef int32_t (*SM_TABLE_LOCK_VISITOR)(void *context, const table_lock_t *row);
typedef int32_t (*SM_OBJECT_LOCK_VISITOR)(void *context, const object_lock_t *row);
typedef int32_t (*SM_OBJECT_LOCK_RECORD_VISITOR)(SM_SERVER *server, void *context,
                                                 const object_lock_t *row);
/* 0 stops the walk of the local state list. */
typedef int32_t (*SM_STATE_NODE_VISITOR)(const SM_STATE_LOCK_NODE *node, void *context);

/* Layer locks (types 0-4; 4 is the automatic area lock). An automatic
 * lock on a layer the connection holds with type 1 is kept without a row.
 * 0; -12; the lock row's status (-49 conflict). */
VL_ERROR_CODE SM_lock_add(SM_SERVER *server, int32_t layer_id, int32_t lock_type, int64_t minx,
                          int64_t miny, int64_t maxx, int64_t maxy);
VL_ERROR_CODE SM_autolock_add(SM_SERVER *server, int32_t layer_id, int64_t minx, int64_t miny,
                              int64_t maxx, int64_t maxy);
/* Changes the connection's lock row on the layer and the type and area of
 * its manual lock there; the row's status. */
VL_ERROR_CODE SM_lock_modify(SM_SERVER *server, int32_t layer_id, int32_t lock_type, int64_t minx,
                             int64_t miny, int64_t maxx, int64_t maxy);
/* Release the connection's manual or automatic locks on the layer (the
 * lock rows of that kind all go). Releasing the manual lock first writes a
 * covered automatic lock as a row. 0; -48 when no such lock is held; the
 * row's status. */
VL_ERROR_CODE SM_lock_delete(SM_SERVER *server, int32_t layer_id);
VL_ERROR_CODE SM_autolock_delete(SM_SERVER *server, int32_t layer_id);
/* Deletes a connection's layer lock rows; for this connection's own id the
 * local layer list empties too. */
VL_ERROR_CODE SM_locks_delete_user(SM_SERVER *server, int32_t vlm_id);
VL_ERROR_CODE SM_locks_find_on_layer(SM_SERVER *server, int32_t layer_id, int32_t unused,
                                     SM_LAYER_LOCK_VISITOR visitor, void *context);
VL_ERROR_CODE SM_layer_locks_get_all(DB_INSTANCE *unused, SM_SERVER *server, void *context,
                                     SM_LAYER_LOCK_VISITOR visitor);

/* State locks (types 0-5; 4 and 5 automatic, odd types exclusive). An
 * automatic lock covered by the connection's own lock of the state is
 * kept without a row (over a manual lock) or dropped (over an automatic
 * one); a manual lock replaces the connection's earlier manual lock. */
VL_ERROR_CODE SM_state_lock_add(SM_SERVER *server, int32_t state_id, int32_t lock_type);
VL_ERROR_CODE SM_state_lock_delete(SM_SERVER *server, int32_t state_id, int32_t automatic,
                                   int32_t unused);
/* A lock whose row exists already: a local node only; 0 or -12. */
VL_ERROR_CODE SM_state_lock_record(SM_SERVER *server, int32_t state_id, int32_t lock_type);
VL_ERROR_CODE SM_state_locks_delete_user(SM_SERVER *server, int32_t vlm_id);
/* Walks the local state list, newest first, until a visitor answers 0:
 * then 0; else the last visitor's answer (1 for an empty list). */
int32_t SM_state_locks_scan_local(SM_SERVER *server, SM_STATE_NODE_VISITOR visitor, void *context);
/* 1 when the state carries a mark, 0 when not or when the query fails. */
int32_t SM_state_is_marked(SM_SERVER *server, int32_t state_id);
VL_ERROR_CODE SM_state_locks_get_all(DB_INSTANCE *unused, SM_SERVER *server, void *context,
                                     SM_STATE_LOCK_VISITOR visitor);

/* Table locks (1 shared, 2 exclusive): a lock the list shows with the same
 * type answers 0 at once; another type changes the row and the node. */
VL_ERROR_CODE SM_table_lock_add(SM_SERVER *server, int32_t registration_id, int32_t lock_type);
/* The node goes only when the row went. */
VL_ERROR_CODE SM_table_lock_delete(SM_SERVER *server, int32_t registration_id);
VL_ERROR_CODE SM_table_locks_delete_user(SM_SERVER *server, int32_t vlm_id);
VL_ERROR_CODE SM_locks_find_on_table(SM_SERVER *server, int32_t registration_id, int32_t unused,
                                     SM_TABLE_LOCK_VISITOR visitor, void *context);
VL_ERROR_CODE SM_table_locks_get_all(DB_INSTANCE *unused, SM_SERVER *server, void *context,
                                     SM_TABLE_LOCK_VISITOR visitor);

/* Object locks, written under this connection's id; no local list. */
VL_ERROR_CODE SM_object_lock_add(SM_SERVER *server, const object_lock_t *lock, int16_t lock_type);
VL_ERROR_CODE SM_object_lock_delete(SM_SERVER *server, const object_lock_t *lock,
                                    int32_t automatic);
VL_ERROR_CODE SM_object_locks_delete_user(SM_SERVER *server, int32_t vlm_id);
/* The rows matching the example's non-zero object id, object type and
 * application id: 0 at the end, the visitor's non-zero answer, or a
 * failed scan's status. */
VL_ERROR_CODE SM_object_locks_find_by_example(SM_SERVER *server, const object_lock_t *example,
                                              int32_t unused, SM_OBJECT_LOCK_VISITOR visitor,
                                              void *context);
VL_ERROR_CODE SM_object_locks_get_all(DB_INSTANCE *unused, SM_SERVER *server, void *context,
                                      SM_OBJECT_LOCK_RECORD_VISITOR visitor);

/* Display lines written to a log, numbered when number is not 0; a layer
 * area lock with area set gets a second line with its envelope. The
 * record may be null. */
void SM_lock_display(SM_SERVER *server, const layer_lock_t *row, VLS_ERROR_LOG *log, int32_t number,
                     int32_t area);
void SM_state_lock_display(SM_SERVER *server, const state_lock_t *row, VLS_ERROR_LOG *log,
                           int32_t number, int32_t area);
void SM_table_lock_display(SM_SERVER *server, const table_lock_t *row, VLS_ERROR_LOG *log,
                           int32_t number, int32_t area);
void SM_object_lock_display(SM_SERVER *server, const object_lock_t *row, VLS_ERROR_LOG *log,
                            int32_t number, int32_t area);
/* Every lock row of the kind (state marks left out) handed to the visitor,
 * or without one written as plain lines under a heading to the record's
 * log; the number of rows handed on. */
int32_t SM_locks_display_used(SM_SERVER *server, SM_LAYER_LOCK_VISITOR visitor, void *context);
int32_t SM_state_locks_display_used(SM_SERVER *server, SM_STATE_LOCK_VISITOR visitor,
                                    void *context);
int32_t SM_table_locks_display_used(SM_SERVER *server, SM_TABLE_LOCK_VISITOR visitor,
                                    void *context);
int32_t SM_object_locks_display_used(SM_SERVER *server, SM_OBJECT_LOCK_VISITOR visitor,
                                     void *context);

#ifdef __cplusplus
}
#endif

#endif
