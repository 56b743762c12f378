/* Row locks of a table's rows under a state. Not built yet: each
 * operation answers -83 and hands out nothing. */
#ifndef WORKER_STREAMS_ROW_LOCKS_H
#define WORKER_STREAMS_ROW_LOCKS_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* *failing_row is the row id that could not be locked or unlocked. */
VL_ERROR_CODE row_lock_add(struct Server_Connection *conn, const char *table, int32_t count,
                           const int32_t *row_ids, int32_t state_id, int32_t *failing_row);
VL_ERROR_CODE row_lock_remove(struct Server_Connection *conn, const char *table, int32_t count,
                              const int32_t *row_ids, int32_t state_id, int32_t *failing_row);
/* The locks of the table (of one user, or of all for an empty user): row
 * ids and the user holding each, freed with row_lock_free_list. */
VL_ERROR_CODE row_lock_get_by_user(struct Server_Connection *conn, const char *table,
                                   const char *user, int32_t *count, int32_t **row_ids,
                                   char ***users);
void row_lock_free_list(int32_t count, int32_t *row_ids, char **users);

#ifdef __cplusplus
}
#endif

#endif
