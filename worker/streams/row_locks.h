/* Row locks of a registered table's rows, in a state for a multiversioned
 * table. The registration's rules (-251 for a view before any privilege,
 * -25, -186 without a row-id column, -224 without row locking) and the
 * state's (-181, -178, -191, -25, -175) are checked here; the lock tables
 * themselves are the DBMS layer's, written on a stream of the request's
 * own. */
#ifndef WORKER_STREAMS_ROW_LOCKS_H
#define WORKER_STREAMS_ROW_LOCKS_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* Adding takes each id once (sorted) and writes all or nothing; removing
 * keeps what it removed before a failure. *failing_row is the row that
 * failed: another user's lock (-49) or no row (-22). The read-only status
 * while the server is read-only. */
VL_ERROR_CODE row_lock_add(struct Server_Connection *conn, const char *table, int32_t count,
                           const int32_t *row_ids, int32_t state_id, int32_t *failing_row);
VL_ERROR_CODE row_lock_remove(struct Server_Connection *conn, const char *table, int32_t count,
                              const int32_t *row_ids, int32_t state_id, int32_t *failing_row);
/* The locks of the table (of one user, or of all for a null or empty
 * user) in row order: row ids and the user holding each (the names follow
 * the pointers in one allocation), freed with row_lock_free_list. */
VL_ERROR_CODE row_lock_get_by_user(struct Server_Connection *conn, const char *table,
                                   const char *user, int32_t *count, int32_t **row_ids,
                                   char ***users);
void row_lock_free_list(int32_t count, int32_t *row_ids, char **users);

#ifdef __cplusplus
}
#endif

#endif
