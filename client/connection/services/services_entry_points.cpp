// The public connection information and service operations, each passing
// the call to its implementation.
#include "vlm_connection_info.h"

extern "C" {

VL_ERROR_CODE VL_connection_get_server_time(VL_CONNECTION *handle)
{
  return VL_connection_get_server_time_API(handle);
}

VL_ERROR_CODE VL_connection_get_sql_info(VL_CONNECTION *handle, int32_t sql_id, char *sql_name)
{
  return VL_connection_get_sql_info_API(handle, sql_id, sql_name);
}

VL_ERROR_CODE VL_connection_get_dbms_info(VL_CONNECTION *handle, int32_t *dbms_id,
                                          int32_t *dbms_properties)
{
  return VL_connection_get_dbms_info_API(handle, dbms_id, dbms_properties);
}

VL_ERROR_CODE VL_connection_get_server_name(VL_CONNECTION *handle, char *server_name)
{
  return VL_connection_get_server_name_API(handle, server_name);
}

VL_ERROR_CODE VL_connection_get_instance_name(VL_CONNECTION *handle, char *instance_name)
{
  return VL_connection_get_instance_name_API(handle, instance_name);
}

VL_ERROR_CODE VL_connection_get_user_name(VL_CONNECTION *handle, char *user_name)
{
  return VL_connection_get_user_name_API(handle, user_name);
}

VL_ERROR_CODE VL_connection_get_vlmdba_name(VL_CONNECTION *handle, char *user_name)
{
  return VL_connection_get_vlmdba_name_API(handle, user_name);
}

VL_ERROR_CODE VL_connection_get_keyword_info(VL_CONNECTION *handle, int32_t *keyword_count,
                                             char ***keyword_list)
{
  return VL_connection_get_keyword_info_API(handle, keyword_count, keyword_list);
}

void VL_connection_free_keyword_info(int32_t keyword_count, char **keyword_list)
{
  VL_connection_free_keyword_info_API(keyword_count, keyword_list);
}

VL_ERROR_CODE VL_connection_import_dbtune(VL_CONNECTION *handle, const char *dbtune_file,
                                          VL_DBTUNE_ERROR *error)
{
  return VL_connection_import_dbtune_API(handle, dbtune_file, error);
}

VL_ERROR_CODE VL_connection_export_dbtune(VL_CONNECTION *handle, const char *dbtune_file)
{
  return VL_connection_export_dbtune_API(handle, dbtune_file);
}

VL_ERROR_CODE VL_stream_set_invalidshape_mode(VL_STREAM *stream, int32_t fetchinvalid)
{
  return VL_stream_set_invalidshape_mode_API(stream, fetchinvalid);
}

VL_ERROR_CODE VL_stream_get_invalidshape_mode(VL_STREAM *stream, int32_t *fetchinvalid)
{
  return VL_stream_get_invalidshape_mode_API(stream, fetchinvalid);
}

VL_ERROR_CODE VL_connection_disable_tlm_check(VL_CONNECTION *handle)
{
  return VL_connection_disable_tlm_check_API(handle);
}

VL_ERROR_CODE VL_connection_enable_tlm_check(VL_CONNECTION *handle)
{
  return VL_connection_enable_tlm_check_API(handle);
}

VL_ERROR_CODE VL_connection_test_server(VL_CONNECTION *handle, int32_t round_trip_interval)
{
  return VL_connection_test_server_API(handle, round_trip_interval);
}
}
