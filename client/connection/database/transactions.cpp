// The worker's transactions: begin, commit (buffered rows first),
// rollback (buffered rows dropped) and the autocommit interval.
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_database_api.h"
#include "vlm_request.h"
#include "vlm_write_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE null_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE unsupported = -88;
constexpr int32_t release_with_autocommit_get = 90000;

// The command, then the worker's status.
VL_ERROR_CODE plain_request(VL_CONNECTION *handle, CH_COMMAND_CODE code)
{
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, code);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_start_transaction_API(VL_CONNECTION *handle)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  return VLS_connection_return(handle, plain_request(handle, BeginTransaction), 1);
}

extern "C" VL_ERROR_CODE VL_connection_commit_transaction_API(VL_CONNECTION *handle)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (const VL_ERROR_CODE status = VLS_flush_all_streams(handle, 1, 0); status != 0)
    return VLS_connection_return(handle, status, 1);
  return VLS_connection_return(handle, plain_request(handle, CommitTransaction), 1);
}

extern "C" VL_ERROR_CODE VL_connection_rollback_transaction_API(VL_CONNECTION *handle)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VLS_discard_all_streams(handle);
  return VLS_connection_return(handle, plain_request(handle, RollbackTransaction), 1);
}

extern "C" VL_ERROR_CODE VL_connection_set_transaction_autocommit_API(VL_CONNECTION *handle,
                                                                      int32_t interval)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (interval < 0)
    return VLS_connection_return(handle, invalid_value, 1);
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, SetAutoCommit);
  if (status == 0 && (CH_write_long(channel, interval) != 0 || CH_read_long(channel, &status) != 0))
    status = network_error;
  return VLS_connection_return(handle, status, 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_transaction_autocommit_API(VL_CONNECTION *handle,
                                                                      int32_t *interval)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (interval == nullptr)
    return VLS_connection_return(handle, null_pointer, 1);
  if (handle->release.release < release_with_autocommit_get)
    return VLS_connection_return(handle, unsupported, 1);
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, GetAutoCommit);
  int32_t value = 0;
  if (status == 0 && (CH_read_long(channel, &status) != 0 || CH_read_long(channel, &value) != 0))
    status = network_error;
  if (status != network_error)
    *interval = value;
  return VLS_connection_return(handle, status, 1);
}
