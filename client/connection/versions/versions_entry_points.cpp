// The public version operations, each passing the call to its implementation.
#include "vlm_version_api.h"

extern "C" {

VL_ERROR_CODE VL_versioninfo_create(VL_VERSIONINFO **version)
{
  return VL_versioninfo_create_API(version);
}

void VL_versioninfo_free(VL_VERSIONINFO *version)
{
  VL_versioninfo_free_API(version);
}

VL_ERROR_CODE VL_versioninfo_duplicate(const VL_VERSIONINFO *src_version,
                                       VL_VERSIONINFO *tgt_version)
{
  return VL_versioninfo_duplicate_API(src_version, tgt_version);
}

VL_ERROR_CODE VL_versioninfo_get_name(const VL_VERSIONINFO *version, char *name)
{
  return VL_versioninfo_get_name_API(version, name);
}

VL_ERROR_CODE VL_versioninfo_set_name(VL_VERSIONINFO *version, const char *name)
{
  return VL_versioninfo_set_name_API(version, name);
}

VL_ERROR_CODE VL_versioninfo_get_parent_name(const VL_VERSIONINFO *version, char *parent_name)
{
  return VL_versioninfo_get_parent_name_API(version, parent_name);
}

VL_ERROR_CODE VL_versioninfo_set_parent_name(VL_VERSIONINFO *version, const char *parent_name)
{
  return VL_versioninfo_set_parent_name_API(version, parent_name);
}

VL_ERROR_CODE VL_versioninfo_get_description(const VL_VERSIONINFO *version, char *description)
{
  return VL_versioninfo_get_description_API(version, description);
}

VL_ERROR_CODE VL_versioninfo_set_description(VL_VERSIONINFO *version, const char *description)
{
  return VL_versioninfo_set_description_API(version, description);
}

VL_ERROR_CODE VL_versioninfo_get_id(const VL_VERSIONINFO *version, int32_t *id)
{
  return VL_versioninfo_get_id_API(version, id);
}

VL_ERROR_CODE VL_versioninfo_get_parent_id(const VL_VERSIONINFO *version, int32_t *parent_id)
{
  return VL_versioninfo_get_parent_id_API(version, parent_id);
}

VL_ERROR_CODE VL_versioninfo_get_state_id(const VL_VERSIONINFO *version, int32_t *state_id)
{
  return VL_versioninfo_get_state_id_API(version, state_id);
}

VL_ERROR_CODE VL_versioninfo_set_state_id(VL_VERSIONINFO *version, int32_t state_id)
{
  return VL_versioninfo_set_state_id_API(version, state_id);
}

VL_ERROR_CODE VL_versioninfo_get_access(const VL_VERSIONINFO *version, int32_t *access)
{
  return VL_versioninfo_get_access_API(version, access);
}

VL_ERROR_CODE VL_versioninfo_set_access(VL_VERSIONINFO *version, int32_t access)
{
  return VL_versioninfo_set_access_API(version, access);
}

VL_ERROR_CODE VL_versioninfo_get_creation_time(const VL_VERSIONINFO *version,
                                               struct tm *created_time)
{
  return VL_versioninfo_get_creation_time_API(version, created_time);
}

VL_ERROR_CODE VL_version_create(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                int16_t unique_name, VL_VERSIONINFO *result_version)
{
  return VL_version_create_API(handle, version, unique_name, result_version);
}

VL_ERROR_CODE VL_version_alter(VL_CONNECTION *handle, const VL_VERSIONINFO *version)
{
  return VL_version_alter_API(handle, version);
}

VL_ERROR_CODE VL_version_change_state(VL_CONNECTION *handle, const VL_VERSIONINFO *version,
                                      int32_t new_state_id)
{
  return VL_version_change_state_API(handle, version, new_state_id);
}

VL_ERROR_CODE VL_version_rename(VL_CONNECTION *handle, const char *old_name, const char *new_name)
{
  return VL_version_rename_API(handle, old_name, new_name);
}

VL_ERROR_CODE VL_version_delete(VL_CONNECTION *handle, const char *version)
{
  return VL_version_delete_API(handle, version);
}

VL_ERROR_CODE VL_version_get_info(VL_CONNECTION *handle, const char *name, VL_VERSIONINFO *version)
{
  return VL_version_get_info_API(handle, name, version);
}

VL_ERROR_CODE VL_version_get_info_by_id(VL_CONNECTION *handle, int32_t id, VL_VERSIONINFO *version)
{
  return VL_version_get_info_by_id_API(handle, id, version);
}

VL_ERROR_CODE VL_version_get_info_list(VL_CONNECTION *handle, const char *where_clause,
                                       VL_VERSIONINFO ***version_list, int32_t *count)
{
  return VL_version_get_info_list_API(handle, where_clause, version_list, count);
}

void VL_version_free_info_list(int32_t count, VL_VERSIONINFO **version_list)
{
  VL_version_free_info_list_API(count, version_list);
}

VL_ERROR_CODE VL_version_lock(VL_CONNECTION *handle, const char *version, int32_t lock_mode)
{
  return VL_version_lock_API(handle, version, lock_mode);
}

VL_ERROR_CODE VL_version_free_lock(VL_CONNECTION *handle, const char *version)
{
  return VL_version_free_lock_API(handle, version);
}

VL_ERROR_CODE VL_version_get_locks(VL_CONNECTION *handle, const char *version, int32_t *num_locks,
                                   VL_VERSION_LOCK **locks)
{
  return VL_version_get_locks_API(handle, version, num_locks, locks);
}

void VL_version_free_locks(VL_VERSION_LOCK *lock_list, int32_t lock_count)
{
  VL_version_free_locks_API(lock_list, lock_count);
}

} // extern "C"
