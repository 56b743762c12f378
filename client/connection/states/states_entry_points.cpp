// The public state operations, each passing the call to its implementation.
#include "vlm_state_api.h"

extern "C" {

VL_ERROR_CODE VL_stateinfo_create(VL_STATEINFO **state)
{
  return VL_stateinfo_create_API(state);
}

void VL_stateinfo_free(VL_STATEINFO *state)
{
  VL_stateinfo_free_API(state);
}

VL_ERROR_CODE VL_stateinfo_duplicate(const VL_STATEINFO *src_state, VL_STATEINFO *tgt_state)
{
  return VL_stateinfo_duplicate_API(src_state, tgt_state);
}

void VL_stateinfo_free_lineage(int32_t count, int32_t *lineage)
{
  VL_stateinfo_free_lineage_API(count, lineage);
}

VL_ERROR_CODE VL_stateinfo_get_id(const VL_STATEINFO *state, int32_t *id)
{
  return VL_stateinfo_get_id_API(state, id);
}

VL_ERROR_CODE VL_stateinfo_get_owner(const VL_STATEINFO *state, char *owner)
{
  return VL_stateinfo_get_owner_API(state, owner);
}

VL_ERROR_CODE VL_stateinfo_get_creation_time(const VL_STATEINFO *state, struct tm *created_time)
{
  return VL_stateinfo_get_creation_time_API(state, created_time);
}

VL_ERROR_CODE VL_stateinfo_get_closing_time(const VL_STATEINFO *state, struct tm *closing_time)
{
  return VL_stateinfo_get_closing_time_API(state, closing_time);
}

VL_ERROR_CODE VL_stateinfo_is_open(const VL_STATEINFO *state)
{
  return VL_stateinfo_is_open_API(state);
}

VL_ERROR_CODE VL_stateinfo_get_parent(const VL_STATEINFO *state, int32_t *parent_id)
{
  return VL_stateinfo_get_parent_API(state, parent_id);
}

VL_ERROR_CODE VL_stateinfo_get_lineage(const VL_STATEINFO *state, int32_t **lineage, int32_t *count)
{
  return VL_stateinfo_get_lineage_API(state, lineage, count);
}

VL_ERROR_CODE VL_state_open(VL_CONNECTION *handle, int32_t state_id)
{
  return VL_state_open_API(handle, state_id);
}

VL_ERROR_CODE VL_state_close(VL_CONNECTION *handle, int32_t state_id)
{
  return VL_state_close_API(handle, state_id);
}

VL_ERROR_CODE VL_state_delete(VL_CONNECTION *handle, int32_t state_id)
{
  return VL_state_delete_API(handle, state_id);
}

VL_ERROR_CODE VL_state_lock(VL_CONNECTION *handle, int32_t state_id)
{
  return VL_state_lock_API(handle, state_id);
}

VL_ERROR_CODE VL_state_free_lock(VL_CONNECTION *handle, int32_t state_id)
{
  return VL_state_free_lock_API(handle, state_id);
}

VL_ERROR_CODE VL_state_compress_tree(VL_CONNECTION *handle)
{
  return VL_state_compress_tree_API(handle);
}

VL_ERROR_CODE VL_state_delete_range(VL_CONNECTION *handle, int32_t low_state_id,
                                    int32_t high_state_id)
{
  return VL_state_delete_range_API(handle, low_state_id, high_state_id);
}

VL_ERROR_CODE VL_state_trim_tree(VL_CONNECTION *handle, int32_t low_state_id, int32_t high_state_id)
{
  return VL_state_trim_tree_API(handle, low_state_id, high_state_id);
}

VL_ERROR_CODE VL_state_merge(VL_CONNECTION *handle, int32_t parent_state_id,
                             int32_t changes_state_id, VL_STATEINFO *merged_state)
{
  return VL_state_merge_API(handle, parent_state_id, changes_state_id, merged_state);
}

VL_ERROR_CODE VL_state_create(VL_CONNECTION *handle, const VL_STATEINFO *state,
                              int32_t parent_state_id, VL_STATEINFO *result_state)
{
  return VL_state_create_API(handle, state, parent_state_id, result_state);
}

VL_ERROR_CODE VL_state_new_edit(VL_CONNECTION *handle, const VL_STATEINFO *state,
                                int32_t parent_state_id, VL_STATEINFO *result_state)
{
  return VL_state_new_edit_API(handle, state, parent_state_id, result_state);
}

VL_ERROR_CODE VL_state_get_info(VL_CONNECTION *handle, int32_t state_id, VL_STATEINFO *state)
{
  return VL_state_get_info_API(handle, state_id, state);
}

VL_ERROR_CODE VL_state_get_base_info(VL_CONNECTION *handle, int32_t state_id, VL_STATEINFO *state)
{
  return VL_state_get_base_info_API(handle, state_id, state);
}

VL_ERROR_CODE VL_state_get_info_list(VL_CONNECTION *handle, const char *where_clause,
                                     VL_STATEINFO ***state_list, int32_t *count)
{
  return VL_state_get_info_list_API(handle, where_clause, state_list, count);
}

void VL_state_free_info_list(int32_t count, VL_STATEINFO **state_list)
{
  VL_state_free_info_list_API(count, state_list);
}

} // extern "C"
