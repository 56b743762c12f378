/* Row locks of a registered table that allows them: adding and removing
 * locks on row ids in a state, listing a table's locks (all users or one)
 * and the row-locking actions of a stream. Each VL_x calls VL_x_API. */
#ifndef VLM_ROW_LOCK_API_H
#define VLM_ROW_LOCK_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Locks (or unlocks) the num_locks rows of row_ids in the state. -65 for a
 * null table or array, -66 for an empty table or a count below 1. A lock
 * the worker refuses gives its status and the row that failed in
 * *failed_rowID (0 otherwise); a null failed_rowID is not written. */
VL_ERROR_CODE VL_table_add_rowlocks(VL_CONNECTION *handle, const char *table, int32_t num_locks,
                                    const int32_t *row_ids, int32_t state_ID,
                                    int32_t *failed_rowID);
VL_ERROR_CODE VL_table_add_rowlocks_API(VL_CONNECTION *handle, const char *table, int32_t num_locks,
                                        const int32_t *row_ids, int32_t state_ID,
                                        int32_t *failed_rowID);
VL_ERROR_CODE VL_table_remove_rowlocks(VL_CONNECTION *handle, const char *table, int32_t num_locks,
                                       const int32_t *row_ids, int32_t state_ID,
                                       int32_t *failed_rowID);
VL_ERROR_CODE VL_table_remove_rowlocks_API(VL_CONNECTION *handle, const char *table,
                                           int32_t num_locks, const int32_t *row_ids,
                                           int32_t state_ID, int32_t *failed_rowID);

/* Every lock of the table: *num_locks row ids and, entry for entry, the
 * users holding them (one block: the pointers, then 32-byte name slots).
 * Outputs are 0 / NULL first; a list that cannot be held is read and
 * dropped (-13). Freed with VL_table_free_rowlocks_list. */
VL_ERROR_CODE VL_table_get_rowlocks(VL_CONNECTION *handle, const char *table, int32_t *num_locks,
                                    int32_t **row_ids, char ***user_names);
VL_ERROR_CODE VL_table_get_rowlocks_API(VL_CONNECTION *handle, const char *table,
                                        int32_t *num_locks, int32_t **row_ids, char ***user_names);
/* The row ids one user holds locked. */
VL_ERROR_CODE VL_table_get_rowlocks_by_user(VL_CONNECTION *handle, const char *table,
                                            const char *user_name, int32_t *num_locks,
                                            int32_t **row_ids);
VL_ERROR_CODE VL_table_get_rowlocks_by_user_API(VL_CONNECTION *handle, const char *table,
                                                const char *user_name, int32_t *num_locks,
                                                int32_t **row_ids);
/* Frees both lists of a listing (user_names NULL for one user's). */
void VL_table_free_rowlocks_list(int32_t num_locks, int32_t *row_ids, char **user_names);
void VL_table_free_rowlocks_list_API(int32_t num_locks, int32_t *row_ids, char **user_names);

/* Row-locking actions of a stream. A stream locks (the LOCK bits) or
 * unlocks (the UNLOCK bits), never both; the SHOW bits combine, and none
 * or all three of them leave the rows unfiltered by locks. */
#define VL_ROWLOCK_FETCH_LOCK    0x001 /* lock each row a query fetches */
#define VL_ROWLOCK_INSERT_LOCK   0x002 /* lock each row an insert writes */
#define VL_ROWLOCK_UPDATE_LOCK   0x004 /* lock each row an update changes */
#define VL_ROWLOCK_FETCH_UNLOCK  0x008 /* unlock each row a query fetches */
#define VL_ROWLOCK_UPDATE_UNLOCK 0x010 /* unlock each row an update changes */
#define VL_ROWLOCK_SHOW_MINE     0x020 /* queries return rows the user holds */
#define VL_ROWLOCK_SHOW_OTHERS   0x040 /* queries return rows others hold */
#define VL_ROWLOCK_SHOW_UNLOCKED 0x080 /* queries return rows nobody holds */
#define VL_ROWLOCK_FETCH_ONLY    0x100 /* fetched rows are (un)locked, not returned */

/* The row-locking actions (bits 0x1 to 0x100) of an idle stream: -113 for
 * a stream that is not idle, -66 for an empty mask, bits above 0x1FF or
 * 0x100 without 0x1 or 0x8, -241 for a conflicting mask. */
VL_ERROR_CODE VL_stream_set_rowlocking(VL_STREAM *stream, int32_t rowlock_actions);
VL_ERROR_CODE VL_stream_set_rowlocking_API(VL_STREAM *stream, int32_t rowlock_actions);
/* 0, -66 or -241 for a mask, as VL_stream_set_rowlocking checks it. */
VL_ERROR_CODE VLS_rowlock_actions_check(int32_t rowlock_actions);

#ifdef __cplusplus
}
#endif

#endif
