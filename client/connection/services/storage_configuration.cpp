// The storage configuration file that the worker imports or exports on its
// host, and the conversion of binary storage between LONG RAW and BLOB.
#include "connection/services/service_requests.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_connection_info.h"
#include "vlm_request.h"

#include <cstring>
#include <vector>

using namespace services;

namespace
{

constexpr int32_t dbtune_release = 81000;

// The checks both directions share; 0 or the status to end with.
VL_ERROR_CODE dbtune_checks(VL_CONNECTION *handle, const char *dbtune_file)
{
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(handle, &release); status != 0)
    return status;
  if (release.release < dbtune_release)
    return release_too_old;
  if (dbtune_file == nullptr)
    return invalid_pointer;
  if (strnlen(dbtune_file, VL_DBTUNE_FILE_MAX + 1) > VL_DBTUNE_FILE_MAX)
    return invalid_value;
  return 0;
}

// Request `code` with the file name. 0 with the worker's *status, or the
// status of a failed transfer.
VL_ERROR_CODE send_file_name(CHANLSYS *channel, int32_t code, const char *dbtune_file,
                             VL_ERROR_CODE *status)
{
  if (const VL_ERROR_CODE sent = VLS_srvr_command(channel, code); sent != 0)
    return sent;
  if (CH_write_string(channel, dbtune_file) != 0 || CH_read_long(channel, status) != 0)
    return network_error;
  return 0;
}

bool valid_mode(int32_t mode)
{
  return mode == 1 || mode == 2;
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_import_dbtune_API(VL_CONNECTION *handle,
                                                         const char *dbtune_file,
                                                         VL_DBTUNE_ERROR *error)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (const VL_ERROR_CODE status = dbtune_checks(handle, dbtune_file); status != 0)
    return VLS_connection_return(handle, status, 1);
  if (error == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  error->keyword[0] = error->parameter_name[0] = error->config_string[0] = '\0';
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE sent = send_file_name(channel, DBTuneImport, dbtune_file, &status);
      sent != 0)
    return VLS_connection_return(handle, sent, 1);
  if (status != 0 &&
      (read_text(channel, error->keyword, sizeof error->keyword) != 0 ||
       read_text(channel, error->parameter_name, sizeof error->parameter_name) != 0 ||
       read_text(channel, error->config_string, sizeof error->config_string) != 0))
    status = network_error;
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_connection_export_dbtune_API(VL_CONNECTION *handle,
                                                         const char *dbtune_file)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (const VL_ERROR_CODE status = dbtune_checks(handle, dbtune_file); status != 0)
    return VLS_connection_return(handle, status, 1);
  VL_ERROR_CODE status = 0;
  if (const VL_ERROR_CODE sent =
          send_file_name(handle->channel, DBTuneExport, dbtune_file, &status);
      sent != 0)
    status = sent;
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VLS_convert_binary_layer(VL_CONNECTION *connection, const char *table,
                                                  const char *column, int32_t mode)
{
  if (table == nullptr || column == nullptr)
    return invalid_pointer;
  if (!valid_mode(mode))
    return invalid_value;
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  VLS_clear_connection_error(connection);
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, ConvertBinaryLayer);
  if (status == 0 &&
      (CH_write_string(channel, table) != 0 || CH_write_string(channel, column) != 0 ||
       CH_write_long(channel, mode) != 0 || CH_read_long(channel, &status) != 0))
    status = network_error;
  return VLS_connection_return(connection, status, 1);
}

extern "C" VL_ERROR_CODE VLS_convert_binary_table(VL_CONNECTION *connection, const char *table,
                                                  int32_t mode)
{
  if (table == nullptr)
    return invalid_pointer;
  if (!valid_mode(mode))
    return invalid_value;
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  VLS_clear_connection_error(connection);
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, ConvertBinaryTable);
  if (status == 0 && (CH_write_string(channel, table) != 0 || CH_write_long(channel, mode) != 0 ||
                      CH_read_long(channel, &status) != 0))
    status = network_error;
  return VLS_connection_return(connection, status, 1);
}

extern "C" VL_ERROR_CODE VLS_list_blob_tables(void)
{
  return 0;
}
