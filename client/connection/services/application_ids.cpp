// The application ids a connection declares to the worker.
#include "connection/services/service_requests.h"
#include "vlm_channel_values.h"
#include "vlm_connection_info.h"
#include "vlm_env.h"
#include "vlm_request.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

using namespace services;

namespace
{

constexpr VL_ERROR_CODE not_accepted = -501;
constexpr int32_t application_ids_release = 80100;

} // namespace

extern "C" int32_t VLS_accepted_application_id(void)
{
  const char *setting = VLS_getenv(VLS_APPLICATION_ID_SETTING);
  if (setting == nullptr || *setting == '\0')
    return VLS_DEFAULT_APPLICATION_ID;
  char *end = nullptr;
  errno = 0;
  const long long value = std::strtoll(setting, &end, 10);
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return VLS_DEFAULT_APPLICATION_ID;
  return static_cast<int32_t>(value);
}

extern "C" VL_ERROR_CODE VL_connection_set_application_ids(VL_CONNECTION *handle,
                                                           const int32_t *ids, int32_t count)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (count != 0 && ids == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  if (count < 0)
    return VLS_connection_return(handle, invalid_value, 1);
  const int32_t accepted = VLS_accepted_application_id();
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] != accepted)
      return VLS_connection_return(handle, not_accepted, 1);
  if (handle->release.release < application_ids_release)
    return VLS_connection_return(handle, release_too_old, 1);
  CHANLSYS *channel = handle->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, ApplicationIdsSet);
  if (status == 0 && (CH_write_long(channel, count) != 0 ||
                      (count > 0 && CH_write_fid_array(channel, ids, count) != 0) ||
                      CH_read_long(channel, &status) != 0))
    status = network_error;
  return VLS_connection_return(handle, status, 1);
}
