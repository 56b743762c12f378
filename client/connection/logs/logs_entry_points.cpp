// The public log file operations, each passing the call to its implementation.
#include "vlm_log_api.h"

extern "C" {

VL_ERROR_CODE VL_loginfo_create(VL_LOGINFO **loginfo)
{
  return VL_loginfo_create_API(loginfo);
}

void VL_loginfo_free(VL_LOGINFO *loginfo)
{
  VL_loginfo_free_API(loginfo);
}

VL_ERROR_CODE VL_loginfo_duplicate(const VL_LOGINFO *src_loginfo, VL_LOGINFO *tgt_loginfo)
{
  return VL_loginfo_duplicate_API(src_loginfo, tgt_loginfo);
}

void VL_loginfo_free_list(VL_LOGINFO **loginfo_list, int32_t count)
{
  VL_loginfo_free_list_API(loginfo_list, count);
}

VL_ERROR_CODE VL_loginfo_get_id(const VL_LOGINFO *loginfo, int32_t *log_id)
{
  return VL_loginfo_get_id_API(loginfo, log_id);
}

VL_ERROR_CODE VL_loginfo_get_name(const VL_LOGINFO *loginfo, char *name)
{
  return VL_loginfo_get_name_API(loginfo, name);
}

VL_ERROR_CODE VL_loginfo_get_target_object(const VL_LOGINFO *loginfo, int32_t *target_type,
                                           char *table_specifier, char *spatial_column)
{
  return VL_loginfo_get_target_object_API(loginfo, target_type, table_specifier, spatial_column);
}

VL_ERROR_CODE VL_loginfo_get_delete_mode(const VL_LOGINFO *loginfo, int32_t *delete_mode)
{
  return VL_loginfo_get_delete_mode_API(loginfo, delete_mode);
}

int32_t VL_loginfo_is_persistent(const VL_LOGINFO *loginfo)
{
  return VL_loginfo_is_persistent_API(loginfo);
}

VL_ERROR_CODE VL_loginfo_set_name(VL_LOGINFO *loginfo, const char *name)
{
  return VL_loginfo_set_name_API(loginfo, name);
}

VL_ERROR_CODE VL_loginfo_set_target_object(VL_LOGINFO *loginfo, int32_t target_type,
                                           const char *table_specifier, const char *spatial_column)
{
  return VL_loginfo_set_target_object_API(loginfo, target_type, table_specifier, spatial_column);
}

VL_ERROR_CODE VL_loginfo_set_persistence(VL_LOGINFO *loginfo, int32_t is_persistent)
{
  return VL_loginfo_set_persistence_API(loginfo, is_persistent);
}

VL_ERROR_CODE VL_loginfo_set_delete_mode(VL_LOGINFO *loginfo, int32_t delete_mode)
{
  return VL_loginfo_set_delete_mode_API(loginfo, delete_mode);
}

VL_ERROR_CODE VL_log_open(VL_CONNECTION *handle, const char *lfname, char *table, int32_t mode,
                          int32_t type, VL_LOG *fd_ptr)
{
  return VL_log_open_API(handle, lfname, table, mode, type, fd_ptr);
}

VL_ERROR_CODE VL_log_close(VL_CONNECTION *handle, VL_LOG fdes)
{
  return VL_log_close_API(handle, fdes);
}

VL_ERROR_CODE VL_log_delete(VL_CONNECTION *handle, const char *lfname)
{
  return VL_log_delete_API(handle, lfname);
}

VL_ERROR_CODE VL_log_count(VL_CONNECTION *handle, VL_LOG fdes)
{
  return VL_log_count_API(handle, fdes);
}

VL_ERROR_CODE VL_log_sort(VL_CONNECTION *handle, const char *lfname)
{
  return VL_log_sort_API(handle, lfname);
}

VL_ERROR_CODE VL_log_add_id(VL_CONNECTION *handle, VL_LOG fdes, int32_t fid)
{
  return VL_log_add_id_API(handle, fdes, fid);
}

VL_ERROR_CODE VL_log_add_id_list(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                 const int32_t *idbuf)
{
  return VL_log_add_id_list_API(handle, fdes, num_ids, idbuf);
}

VL_ERROR_CODE VL_log_set_type(VL_CONNECTION *handle, const char *logfile, int32_t type)
{
  return VL_log_set_type_API(handle, logfile, type);
}

VL_ERROR_CODE VL_log_combine(VL_CONNECTION *handle, const char *logfile1, const char *logfile2,
                             const char *logfile12, int32_t operation)
{
  return VL_log_combine_API(handle, logfile1, logfile2, logfile12, operation);
}

VL_ERROR_CODE VL_log_copy(VL_CONNECTION *handle, const char *oldlogfile, const char *newlogfile)
{
  return VL_log_copy_API(handle, oldlogfile, newlogfile);
}

VL_ERROR_CODE VL_log_make_name(VL_CONNECTION *handle, char *logfile)
{
  return VL_log_make_name_API(handle, logfile);
}

VL_ERROR_CODE VL_log_open_log(VL_CONNECTION *connection, VL_LOGINFO *loginfo, int32_t mode,
                              VL_LOG *log)
{
  return VL_log_open_log_API(connection, loginfo, mode, log);
}

VL_ERROR_CODE VL_log_get_by_name(VL_CONNECTION *connection, const char *logfile_name,
                                 VL_LOGINFO *loginfo)
{
  return VL_log_get_by_name_API(connection, logfile_name, loginfo);
}

VL_ERROR_CODE VL_log_get_by_owner(VL_CONNECTION *connection, const char *owner,
                                  VL_LOGINFO ***loginfo_list_addr, int32_t *count_addr)
{
  return VL_log_get_by_owner_API(connection, owner, loginfo_list_addr, count_addr);
}

VL_ERROR_CODE VL_log_get_by_table(VL_CONNECTION *connection, const char *log_owner,
                                  const char *table, VL_LOGINFO ***loginfo_list_addr,
                                  int32_t *count_addr)
{
  return VL_log_get_by_table_API(connection, log_owner, table, loginfo_list_addr, count_addr);
}

VL_ERROR_CODE VL_log_get_open_log_info(VL_CONNECTION *connection, VL_LOG log, VL_LOGINFO *loginfo)
{
  return VL_log_get_open_log_info_API(connection, log, loginfo);
}

VL_ERROR_CODE VL_log_create(VL_CONNECTION *connection, VL_LOGINFO *loginfo)
{
  return VL_log_create_API(connection, loginfo);
}

VL_ERROR_CODE VL_log_alter(VL_CONNECTION *connection, const VL_LOGINFO *loginfo)
{
  return VL_log_alter_API(connection, loginfo);
}

VL_ERROR_CODE VL_log_count_ids(VL_CONNECTION *connection, const VL_LOGINFO *loginfo)
{
  return VL_log_count_ids_API(connection, loginfo);
}

VL_ERROR_CODE VL_log_get_id_list(VL_CONNECTION *connection, VL_LOG log, int32_t max_num_ids,
                                 int32_t *num_ids, int32_t *idbuf)
{
  return VL_log_get_id_list_API(connection, log, max_num_ids, num_ids, idbuf);
}

VL_ERROR_CODE VL_log_delete_id_list(VL_CONNECTION *handle, VL_LOG fdes, int32_t num_ids,
                                    const int32_t *idbuf)
{
  return VL_log_delete_id_list_API(handle, fdes, num_ids, idbuf);
}

VL_ERROR_CODE VL_log_grant_access(VL_CONNECTION *connection, const char *logfiles_owner,
                                  const char *dbms_user)
{
  return VL_log_grant_access_API(connection, logfiles_owner, dbms_user);
}

VL_ERROR_CODE VL_log_revoke_access(VL_CONNECTION *connection, const char *logfiles_owner,
                                   const char *dbms_user)
{
  return VL_log_revoke_access_API(connection, logfiles_owner, dbms_user);
}

} // extern "C"
