// The worker's clock, DBMS id, and the names of server, instance, user and
// administrative user.
#include "connection/services/service_requests.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_dbms_names.h"
#include "vlm_request.h"

using namespace services;

namespace
{

constexpr int32_t names_from_worker_release = 81000;

bool reports_user_name(int32_t dbms_id)
{
  return dbms_id == VLS_DBMS_ORACLE || dbms_id == VLS_DBMS_INFORMIX ||
         dbms_id == VLS_DBMS_SQLSERVER || dbms_id == VLS_DBMS_DB2_EXTENDED;
}

// A name the worker sends without a status.
VL_ERROR_CODE name_request(VL_CONNECTION *connection, int32_t code, char *name)
{
  VL_ERROR_CODE status = VLS_srvr_command(connection->channel, code);
  if (status == 0)
    status = read_name(connection->channel, name);
  return VLS_connection_return(connection, status, 1);
}

VL_ERROR_CODE own_name(VL_CONNECTION *handle, const char *field_of_record, char *name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  if (name == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  copy_name(name, field_of_record);
  return VLS_connection_return(handle, 0, 1);
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_get_server_time_API(VL_CONNECTION *handle)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE result = VLS_srvr_command(handle->channel, GetServerTime);
  if (result == 0 && CH_read_long(handle->channel, &result) != 0)
    result = network_error;
  return VLS_connection_return(handle, result, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_dbms_info_API(VL_CONNECTION *handle, int32_t *dbms_id,
                                                         int32_t *dbms_properties)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (dbms_id == nullptr || dbms_properties == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, GetDbmsInfo);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  if (status == 0 &&
      (CH_read_long(channel, dbms_id) != 0 || CH_read_long(channel, dbms_properties) != 0))
    status = network_error;
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_server_name_API(VL_CONNECTION *handle, char *server_name)
{
  return own_name(handle, handle != nullptr ? handle->server : "", server_name);
}

extern "C" VL_ERROR_CODE VL_connection_get_instance_name_API(VL_CONNECTION *handle,
                                                             char *instance_name)
{
  return own_name(handle, handle != nullptr ? handle->instance : "", instance_name);
}

extern "C" VL_ERROR_CODE VL_connection_get_user_name_API(VL_CONNECTION *handle, char *user_name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  if (user_name == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  int32_t dbms_id = VLS_DBMS_UNKNOWN;
  VL_RELEASE release{};
  if (VL_ERROR_CODE status = VLS_get_dbms_id(handle, &dbms_id);
      status != 0 || (status = VL_connection_get_release(handle, &release)) != 0)
    return VLS_connection_return(handle, status, 1);
  if (reports_user_name(dbms_id) && release.release >= names_from_worker_release)
    return name_request(handle, GetDbUserName, user_name);
  copy_name(user_name, handle->user);
  return VLS_connection_return(handle, 0, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_vlmdba_name_API(VL_CONNECTION *handle, char *user_name)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  if (user_name == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(handle, &release); status != 0)
    return VLS_connection_return(handle, status, 1);
  if (release.release >= names_from_worker_release)
    return name_request(handle, GetVlmdbaName, user_name);
  int32_t dbms_id = VLS_DBMS_UNKNOWN;
  if (const VL_ERROR_CODE status = VLS_get_dbms_id(handle, &dbms_id); status != 0)
    return VLS_connection_return(handle, status, 1);
  const bool lower = dbms_id == VLS_DBMS_SQLSERVER || dbms_id == VLS_DBMS_INFORMIX ||
                     dbms_id == VLS_DBMS_INFORMIX_UDO;
  copy_name(user_name, lower ? "vlm" : "VLM");
  return VLS_connection_return(handle, 0, 1);
}
