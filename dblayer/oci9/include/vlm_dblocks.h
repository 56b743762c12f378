/* Lock rows: the layer, state, table and object locks every worker of a
 * database sees, written through the server package vlm.lock_util (which
 * refuses a request that conflicts with another connection's rows: -49)
 * and listed by scans. */
#ifndef VLM_DBLOCKS_H
#define VLM_DBLOCKS_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_lock_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A state lock type of this layer only: the state is marked. */
#define DBS_STATE_MARK_LOCK 6

/* Rows as the scans deliver them, with the lock type code. A whole-layer
 * lock comes with minx = miny = 2147483647 and maxx = maxy = 0. */
typedef struct layer_lock_t {
  int32_t vlm_id;
  int32_t layer_id;
  int32_t lock_type;
  int64_t minx;
  int64_t miny;
  int64_t maxx;
  int64_t maxy;
} layer_lock_t;

typedef struct state_lock_t {
  int32_t vlm_id;
  int32_t state_id;
  int16_t lock_type;
} state_lock_t;

typedef struct table_lock_t {
  int32_t vlm_id;
  int32_t registration_id;
  int16_t lock_type;
} table_lock_t;

/* Its first four fields are the key the object add and delete take. */
typedef struct object_lock_t {
  int32_t vlm_id;
  int32_t object_id;
  int32_t object_type;
  int32_t application_id;
  int16_t lock_type;
} object_lock_t;

/* Writes. Each returns 0, the status the package raised (-49 conflict,
 * -48 no such lock, -25 not the caller's connection) with the package's
 * text in err_msg2, -51 after a database error, -12, or -66 for a lock
 * type code the kind does not define (before any statement). A delete's
 * automatic flag (non-zero) picks the connection's automatic lock, else its
 * manual one. The envelope is read for the area types 2 to 4 only. */
VL_ERROR_CODE DBS_layer_lock_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t layer_id,
                                 int32_t lock_type, int64_t minx, int64_t miny, int64_t maxx,
                                 int64_t maxy);
VL_ERROR_CODE DBS_layer_lock_modify(DB_INSTANCE *instance, int32_t vlm_id, int32_t layer_id,
                                    int32_t lock_type, int64_t minx, int64_t miny, int64_t maxx,
                                    int64_t maxy);
VL_ERROR_CODE DBS_layer_lock_delete(DB_INSTANCE *instance, int32_t vlm_id, int32_t layer_id,
                                    int32_t automatic);
VL_ERROR_CODE DBS_layer_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id);

VL_ERROR_CODE DBS_state_lock_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t state_id,
                                 int32_t lock_type);
VL_ERROR_CODE DBS_state_lock_delete(DB_INSTANCE *instance, int32_t vlm_id, int32_t state_id,
                                    int32_t automatic);
VL_ERROR_CODE DBS_state_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id);

VL_ERROR_CODE DBS_table_lock_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t registration_id,
                                 int32_t lock_type);
VL_ERROR_CODE DBS_table_lock_delete(DB_INSTANCE *instance, int32_t vlm_id, int32_t registration_id);
VL_ERROR_CODE DBS_table_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id);

VL_ERROR_CODE DBS_object_lock_add(DB_INSTANCE *instance, const object_lock_t *key,
                                  int16_t lock_type);
VL_ERROR_CODE DBS_object_lock_delete(DB_INSTANCE *instance, const object_lock_t *key,
                                     int32_t automatic);
VL_ERROR_CODE DBS_object_lock_delete_user(DB_INSTANCE *instance, int32_t vlm_id);

/* Every lock row of the connection, of all four kinds. */
VL_ERROR_CODE DBS_all_locks_delete_user(DB_INSTANCE *instance, int32_t vlm_id);

/* Scans. Mode 1 runs the query and delivers the first row, 2 the next, 3
 * ends the scan. The handle slot belongs to the caller: null before mode 1,
 * set to null again when the scan ends (-4 after the last row, mode 3, or a
 * failure). 0 with a row; -4; -14 for mode 2 without an open scan; -51
 * (recorded); -12; -66 for another mode. The filter is a condition on the
 * table's columns written after "WHERE", or null for every row: terms
 * "column = integer" or "column = :state_id" joined by AND (-66, before any
 * statement, for any other text); the state scan binds state_id to
 * ":state_id" when a filter is given. */
typedef struct DBS_LOCK_SCAN DBS_LOCK_SCAN;

VL_ERROR_CODE DBS_layer_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                  layer_lock_t *row, DBS_LOCK_SCAN **scan);
VL_ERROR_CODE DBS_state_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                  int32_t state_id, state_lock_t *row, DBS_LOCK_SCAN **scan);
VL_ERROR_CODE DBS_table_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                  table_lock_t *row, DBS_LOCK_SCAN **scan);
VL_ERROR_CODE DBS_object_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                   object_lock_t *row, DBS_LOCK_SCAN **scan);

/* *marked 1 when a state carries a mark, else 0; 0 or -51 (recorded).
 * State id -1 releases the statement the test keeps and leaves *marked. */
VL_ERROR_CODE DBS_state_is_marked(DB_INSTANCE *instance, int32_t state_id, int32_t *marked);

#ifdef __cplusplus
}
#endif

#endif
