/* States: the tree of database states that versioned data lives in. The
 * state info record (VL_stateinfo_*, with its lineage: a varLONG byte
 * count, then one varLONG state id per ancestor, oldest first) and the
 * requests that create, open, close, lock, merge, trim, compress, delete,
 * describe and list states (VL_state_*). Each VL_x calls VL_x_API. Record
 * operations give -5 while the process has no connection (the free
 * operations excepted), then -173 for a record that is not live, then -65
 * for a null output. Requests check their handle first and answer their
 * argument checks without a request; a failed transfer is -10. */
#ifndef VLM_STATE_API_H
#define VLM_STATE_API_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_lock_types.h"
#include "vlm_table_records.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The base state at the root of the tree. */
#define VL_BASE_STATE_ID 0

/* 0 for a live record ("StA"), else -173. */
VL_ERROR_CODE VLS_state_info_ok(const VL_STATEINFO *state);
/* Writes the tag and the id -1; the other fields stay. */
VL_ERROR_CODE VLS_initialize_stateinfo(VL_STATEINFO *state);

/* A new record: id -1, no lineage. -12 when it cannot be allocated. */
VL_ERROR_CODE VL_stateinfo_create(VL_STATEINFO **state);
VL_ERROR_CODE VL_stateinfo_create_API(VL_STATEINFO **state);
/* Frees a live record and its lineage; anything else is left. */
void VL_stateinfo_free(VL_STATEINFO *state);
void VL_stateinfo_free_API(VL_STATEINFO *state);
/* Copies every field, the lineage into a block of the target's own (-13
 * when it cannot be had; the target stays). */
VL_ERROR_CODE VL_stateinfo_duplicate(const VL_STATEINFO *src_state, VL_STATEINFO *tgt_state);
VL_ERROR_CODE VL_stateinfo_duplicate_API(const VL_STATEINFO *src_state, VL_STATEINFO *tgt_state);
/* Frees an array of VL_stateinfo_get_lineage when count is at least 1. */
void VL_stateinfo_free_lineage(int32_t count, int32_t *lineage);
void VL_stateinfo_free_lineage_API(int32_t count, int32_t *lineage);
VL_ERROR_CODE VL_stateinfo_get_id(const VL_STATEINFO *state, int32_t *id);
VL_ERROR_CODE VL_stateinfo_get_id_API(const VL_STATEINFO *state, int32_t *id);
/* owner holds 32 bytes; the name ends inside them. */
VL_ERROR_CODE VL_stateinfo_get_owner(const VL_STATEINFO *state, char *owner);
VL_ERROR_CODE VL_stateinfo_get_owner_API(const VL_STATEINFO *state, char *owner);
/* Local broken-down times; an open state's closing time is all zeros. */
VL_ERROR_CODE VL_stateinfo_get_creation_time(const VL_STATEINFO *state, struct tm *created_time);
VL_ERROR_CODE VL_stateinfo_get_creation_time_API(const VL_STATEINFO *state,
                                                 struct tm *created_time);
VL_ERROR_CODE VL_stateinfo_get_closing_time(const VL_STATEINFO *state, struct tm *closing_time);
VL_ERROR_CODE VL_stateinfo_get_closing_time_API(const VL_STATEINFO *state, struct tm *closing_time);
/* 1 while the closing time is 0, else 0; or a negative status. */
VL_ERROR_CODE VL_stateinfo_is_open(const VL_STATEINFO *state);
VL_ERROR_CODE VL_stateinfo_is_open_API(const VL_STATEINFO *state);
/* The last id of the lineage: -172 for an empty lineage, -399 without a
 * lineage block. Decoding stops at the end of the block. */
VL_ERROR_CODE VL_stateinfo_get_parent(const VL_STATEINFO *state, int32_t *parent_id);
VL_ERROR_CODE VL_stateinfo_get_parent_API(const VL_STATEINFO *state, int32_t *parent_id);
/* The lineage's ids, oldest first, in a heap array freed with
 * VL_stateinfo_free_lineage (NULL for none), and their count; -399
 * without a lineage block, -13 when the array cannot be had. */
VL_ERROR_CODE VL_stateinfo_get_lineage(const VL_STATEINFO *state, int32_t **lineage,
                                       int32_t *count);
VL_ERROR_CODE VL_stateinfo_get_lineage_API(const VL_STATEINFO *state, int32_t **lineage,
                                           int32_t *count);

/* Requests 113, 106, 109, 111 (a shared state lock) and 115 on one state:
 * -396 for the base state, -181 for a negative id. */
VL_ERROR_CODE VL_state_open(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_open_API(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_close(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_close_API(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_delete(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_delete_API(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_lock(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_lock_API(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_free_lock(VL_CONNECTION *handle, int32_t state_id);
VL_ERROR_CODE VL_state_free_lock_API(VL_CONNECTION *handle, int32_t state_id);
/* Request 107. */
VL_ERROR_CODE VL_state_compress_tree(VL_CONNECTION *handle);
VL_ERROR_CODE VL_state_compress_tree_API(VL_CONNECTION *handle);
/* Request 110: -396 for a base state end, -181 for a negative end or a low
 * end above the high one. */
VL_ERROR_CODE VL_state_delete_range(VL_CONNECTION *handle, int32_t low_state_id,
                                    int32_t high_state_id);
VL_ERROR_CODE VL_state_delete_range_API(VL_CONNECTION *handle, int32_t low_state_id,
                                        int32_t high_state_id);
/* Request 114: -181 for a negative end, -396 for a high end of 0, -185
 * for equal ends. */
VL_ERROR_CODE VL_state_trim_tree(VL_CONNECTION *handle, int32_t low_state_id,
                                 int32_t high_state_id);
VL_ERROR_CODE VL_state_trim_tree_API(VL_CONNECTION *handle, int32_t low_state_id,
                                     int32_t high_state_id);
/* Request 112: the state that holds the merge, into merged_state. */
VL_ERROR_CODE VL_state_merge(VL_CONNECTION *handle, int32_t parent_state_id,
                             int32_t changes_state_id, VL_STATEINFO *merged_state);
VL_ERROR_CODE VL_state_merge_API(VL_CONNECTION *handle, int32_t parent_state_id,
                                 int32_t changes_state_id, VL_STATEINFO *merged_state);
/* Requests 108 and 254 (-88 to a worker of release 90000 or older): a
 * child of parent_state_id, open when the record's closing time is 0,
 * into result_state. */
VL_ERROR_CODE VL_state_create(VL_CONNECTION *handle, const VL_STATEINFO *state,
                              int32_t parent_state_id, VL_STATEINFO *result_state);
VL_ERROR_CODE VL_state_create_API(VL_CONNECTION *handle, const VL_STATEINFO *state,
                                  int32_t parent_state_id, VL_STATEINFO *result_state);
VL_ERROR_CODE VL_state_new_edit(VL_CONNECTION *handle, const VL_STATEINFO *state,
                                int32_t parent_state_id, VL_STATEINFO *result_state);
VL_ERROR_CODE VL_state_new_edit_API(VL_CONNECTION *handle, const VL_STATEINFO *state,
                                    int32_t parent_state_id, VL_STATEINFO *result_state);
/* Request 116: the state with its lineage, or without it (base info; the
 * id travels as its complement to workers above release 90000). A record
 * read replaces the lineage; a failed read keeps the old one. */
VL_ERROR_CODE VL_state_get_info(VL_CONNECTION *handle, int32_t state_id, VL_STATEINFO *state);
VL_ERROR_CODE VL_state_get_info_API(VL_CONNECTION *handle, int32_t state_id, VL_STATEINFO *state);
VL_ERROR_CODE VL_state_get_base_info(VL_CONNECTION *handle, int32_t state_id, VL_STATEINFO *state);
VL_ERROR_CODE VL_state_get_base_info_API(VL_CONNECTION *handle, int32_t state_id,
                                         VL_STATEINFO *state);
/* Request 117: the states the where clause (SQL on the worker's table of
 * states; NULL or empty for all) selects. A list block freed with
 * VL_state_free_info_list and its count; a count of 0 leaves *state_list
 * as it was; on a failed read both end NULL and 0. */
VL_ERROR_CODE VL_state_get_info_list(VL_CONNECTION *handle, const char *where_clause,
                                     VL_STATEINFO ***state_list, int32_t *count);
VL_ERROR_CODE VL_state_get_info_list_API(VL_CONNECTION *handle, const char *where_clause,
                                         VL_STATEINFO ***state_list, int32_t *count);
void VL_state_free_info_list(int32_t count, VL_STATEINFO **state_list);
void VL_state_free_info_list_API(int32_t count, VL_STATEINFO **state_list);

#ifdef __cplusplus
}
#endif

#endif
