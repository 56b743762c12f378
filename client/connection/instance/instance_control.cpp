// Pausing, resuming, stopping and starting an instance through its
// listener.
#include "connection/instance/hub_exchange.h"
#include "connection/instance/instance_target.h"
#include "listener/scrambled_password.h"
#include "vlm_etc_files.h"
#include "vlm_instance_api.h"
#include "vlm_listener.h"
#include "vlm_xdr_values.h"

#include <unistd.h>

using namespace instance_admin;

namespace
{

// The listener command of options 1 to 5.
int32_t command_of(int32_t option)
{
  switch (option) {
  case 1:
    return VLS_HUB_CONTROL_1;
  case VL_INSTANCE_CONTROL_PAUSE:
    return VLS_HUB_CONTROL_2;
  case VL_INSTANCE_CONTROL_RESUME:
    return VLS_HUB_CONTROL_3;
  case VL_INSTANCE_CONTROL_STOP:
    return VLS_HUB_CONTROL_4;
  default:
    return VLS_HUB_CONTROL_5;
  }
}

// Sends the command with the password scrambled for `release` (and for a
// stop the worker's pid); the listener's status.
VL_ERROR_CODE send_control(const char *server, const Target &target, const char *password,
                           int32_t option, int32_t pid, int32_t release)
{
  HubExchange exchange;
  if (const VL_ERROR_CODE opened = exchange.open(server, target.service, command_of(option));
      opened != 0)
    return opened;
  {
    const ScrambledPassword scrambled(password, release);
    if (scrambled.length < 0)
      return client_memory;
    if (XDR_write_dynamic_string(exchange.stream(), scrambled.text()) != 0)
      return other_form;
  }
  if (option == VL_INSTANCE_CONTROL_STOP && XDR_write_long(exchange.stream(), pid) != 0)
    return network_error;
  int32_t result = 0;
  return XDR_read_long(exchange.stream(), &result) == 0 ? result : network_error;
}

} // namespace

extern "C" VL_ERROR_CODE VL_instance_control_API(const char *server, const char *instance,
                                                 const char *password, int32_t option, int32_t pid)
{
  if (server == nullptr || password == nullptr)
    return invalid_pointer;
  VL_INSTANCE_STATUS status{};
  if (option != VL_INSTANCE_CONTROL_START) {
    if (const VL_ERROR_CODE read = VL_instance_status_API(server, instance, &status); read != 0)
      return read;
  }
  Target target;
  if (const VL_ERROR_CODE parsed = resolve(instance, false, &target); parsed != 0)
    return parsed;
  if (target.direct != 0 &&
      (option == VL_INSTANCE_CONTROL_PAUSE || option == VL_INSTANCE_CONTROL_RESUME))
    return S_set_status(server, instance, target.dbms_name, password, option);
  if (option < 1 || option > VL_INSTANCE_CONTROL_START)
    return invalid_value;
  if (option == VL_INSTANCE_CONTROL_STOP && (pid == 0 || pid == -1))
    return invalid_value;
  if (option == VL_INSTANCE_CONTROL_START)
    return VLS_start_remote_hub(server, target.service, password);
  return send_control(server, target, password, option, pid, status.release.release);
}

extern "C" VL_ERROR_CODE VL_instance_start_API(const char *vlmhome, const char *password)
{
  if (password == nullptr)
    return invalid_pointer;
  char service[VLS_ETC_LINE_MAX + 1];
  if (Etc_service_get(vlmhome, service) != 0)
    return -1;
  char host[256];
  if (gethostname(host, sizeof host) != 0)
    return network_error;
  host[sizeof host - 1] = '\0';
  const VL_ERROR_CODE remote =
      VL_instance_control(host, service, password, VL_INSTANCE_CONTROL_START, 0);
  if (remote != hub_not_running)
    return remote;
  return VLS_start_hub(vlmhome, password, nullptr);
}
