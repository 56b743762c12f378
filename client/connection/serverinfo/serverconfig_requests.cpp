// Reading and changing the worker's server configuration through a
// connection.
#include "connection/request_frame.h"
#include "connection/serverinfo/serverinfo_checks.h"
#include "connection/services/service_requests.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_serverinfo_api.h"

#include <cstring>

using namespace serverinfo;

namespace
{

// Checks shared by both requests, after the handle check: the record, then
// the worker's release.
VL_ERROR_CODE record_and_release(VL_CONNECTION *handle, const VL_SERVERINFO *svrInfo)
{
  if (const VL_ERROR_CODE status = VLS_server_info_ok(svrInfo); status != 0)
    return status;
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(handle, &release); status != 0)
    return status;
  return release.release < serverconfig_release ? release_too_old : 0;
}

// What the worker says of a refused change.
VL_ERROR_CODE read_refusal(CHANLSYS *channel, VL_SERVERCONFIG_ERROR *error)
{
  VL_SERVERCONFIG_ERROR details{};
  if (services::read_text(channel, details.property_name, sizeof details.property_name) != 0 ||
      services::read_text(channel, details.text, sizeof details.text) != 0 ||
      CH_read_long(channel, &details.value) != 0)
    return network_error;
  constexpr char numeric[] = "Numeric type data";
  if (std::strncmp(details.text, numeric, sizeof numeric - 1) == 0)
    details.text[0] = '\0';
  *error = details;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_serverconfig_get_info_API(VL_CONNECTION *handle, VL_SERVERINFO *svrInfo)
{
  return request_frame::run(
      handle, TableSvrConfigGetInfo,
      [&] {
        const VL_ERROR_CODE status = record_and_release(handle, svrInfo);
        return status != 0 ? status : VLS_initialize_serverinfo(svrInfo);
      },
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_read_serverInfo(channel, svrInfo)); });
}

extern "C" VL_ERROR_CODE VL_serverconfig_alter_API(VL_CONNECTION *handle,
                                                   const VL_SERVERINFO *svrInfo,
                                                   VL_SERVERCONFIG_ERROR *error)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = record_and_release(handle, svrInfo);
  if (status == 0 && error == nullptr)
    status = invalid_pointer;
  if (status == 0)
    status = VLS_serverinfo_verify(svrInfo, error);
  if (status != 0)
    return VLS_connection_return(handle, status, 1);
  CHANLSYS *channel = handle->channel;
  status = VLS_srvr_command(channel, TableSvrConfigAlter);
  if (status == 0) {
    VL_ERROR_CODE answer = 0;
    if (CH_write_serverInfo(channel, svrInfo) != 0 || CH_read_long(channel, &answer) != 0)
      status = network_error;
    else if (answer != 0 && answer != instance_read_only)
      status = read_refusal(channel, error) != 0 ? network_error : answer;
    else
      status = answer;
  }
  return VLS_connection_return(handle, status, 1);
}
