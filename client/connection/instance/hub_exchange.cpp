// The administrative exchange with a listener and its handshake.
#include "connection/instance/hub_exchange.h"
#include "connection/instance/instance_target.h"
#include "vlm_dbms_names.h"
#include "vlm_listener.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace instance_admin
{

HubExchange::~HubExchange()
{
  XDR_destroy(stream_, 0);
  if (descriptor_ >= 0)
    close(descriptor_);
}

VL_ERROR_CODE HubExchange::open(const char *server, const char *service, int32_t code)
{
  if (const VL_ERROR_CODE status = VLS_connect_to_hub(server, service, &descriptor_); status != 0) {
    descriptor_ = -1;
    return status;
  }
  stream_ = XDR_create(&descriptor_, XDR_ADMIN_SEND_SIZE, XDR_ADMIN_RECEIVE_SIZE);
  if (stream_ == nullptr)
    return client_memory;
  const VL_ERROR_CODE sent = VLS_hub_command(descriptor_, code);
  if (sent == 0)
    return 0;
  return sent == -12 ? client_memory : network_error;
}

VL_ERROR_CODE HubExchange::open_with_handshake(const char *server, const char *service,
                                               int32_t code)
{
  const VL_ERROR_CODE status = open(server, service, code);
  return status != 0 ? status : hub_handshake(stream_);
}

VL_ERROR_CODE hub_handshake(XDR *stream)
{
  std::vector<char> name(XDR_MAX_STRING + 1, '\0');
  if (const int read = XDR_read_string(stream, name.data()); read != 0)
    return read;
  if (std::strcmp(name.data(), "!Hub not running!") == 0)
    return hub_not_running;
  if (strnlen(name.data(), handshake_name_size) >= static_cast<size_t>(handshake_name_size))
    return network_error;
  const char *value =
      VLS_is_dbms_setting_name(name.data()) != 0 ? VLS_clntgetchar(name.data()) : nullptr;
  if (XDR_write_dynamic_string(stream, value != nullptr ? value : "none") != 0)
    return handshake_not_answered;
  return 0;
}

} // namespace instance_admin
