/* Table access, schema locks and row ids: grants and revocations of other
 * users' privileges, the caller's schema lock and the locks others hold,
 * ranges of row ids reserved and given back, and the states in which a
 * multiversioned table was edited. Each VL_x calls VL_x_API. */
#ifndef VLM_TABLE_ACCESS_API_H
#define VLM_TABLE_ACCESS_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_state_api.h"
#include "vlm_table_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* -65 null table or user; -37 table-name rule; -9 a user of 0 or more than
 * 31 characters or blanks only. The grant flag travels as 16 bits. */
VL_ERROR_CODE VL_table_grant_access(VL_CONNECTION *handle, const char *table, int32_t privilege,
                                    int32_t grant, const char *user);
VL_ERROR_CODE VL_table_grant_access_API(VL_CONNECTION *handle, const char *table, int32_t privilege,
                                        int32_t grant, const char *user);
VL_ERROR_CODE VL_table_revoke_access(VL_CONNECTION *handle, const char *table, int32_t privilege,
                                     const char *user);
VL_ERROR_CODE VL_table_revoke_access_API(VL_CONNECTION *handle, const char *table,
                                         int32_t privilege, const char *user);

/* Modes 1 (shared) and 2 (exclusive) only; -34 otherwise. */
VL_ERROR_CODE VL_table_lock(VL_CONNECTION *handle, const char *table, int32_t lock_mode);
VL_ERROR_CODE VL_table_lock_API(VL_CONNECTION *handle, const char *table, int32_t lock_mode);
VL_ERROR_CODE VL_table_free_lock(VL_CONNECTION *handle, const char *table);
VL_ERROR_CODE VL_table_free_lock_API(VL_CONNECTION *handle, const char *table);
/* The locks held on the table, one array freed with VL_table_free_locks; a
 * list that cannot be held is read and dropped (-13). */
VL_ERROR_CODE VL_table_get_locks(VL_CONNECTION *handle, const char *table, int32_t *lock_count,
                                 VL_TABLE_LOCK **lock_list);
VL_ERROR_CODE VL_table_get_locks_API(VL_CONNECTION *handle, const char *table, int32_t *lock_count,
                                     VL_TABLE_LOCK **lock_list);
void VL_table_free_locks(VL_TABLE_LOCK *lock_list, int32_t lock_count);
void VL_table_free_locks_API(VL_TABLE_LOCK *lock_list, int32_t lock_count);

/* Reserves num_ids row ids: the first and how many the worker gave. */
VL_ERROR_CODE VL_table_get_ids(VL_CONNECTION *handle, const char *table, int32_t num_ids,
                               int32_t *start_id, int32_t *id_count);
VL_ERROR_CODE VL_table_get_ids_API(VL_CONNECTION *handle, const char *table, int32_t num_ids,
                                   int32_t *start_id, int32_t *id_count);
VL_ERROR_CODE VL_table_return_ids(VL_CONNECTION *handle, const char *table, int32_t start_id,
                                  int32_t ids_returned);
VL_ERROR_CODE VL_table_return_ids_API(VL_CONNECTION *handle, const char *table, int32_t start_id,
                                      int32_t ids_returned);

/* The states in which a multiversioned table was edited (-178 for one that
 * is not, -220 not registered, -37 no such table), freed with
 * VL_state_free_info_list. */
VL_ERROR_CODE VL_table_get_mvedit_states(VL_CONNECTION *handle, const char *table,
                                         VL_STATEINFO ***state_list, int32_t *count);
VL_ERROR_CODE VL_table_get_mvedit_states_API(VL_CONNECTION *handle, const char *table,
                                             VL_STATEINFO ***state_list, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
