// One administrative exchange with an instance's listener: its own socket,
// the command, an XDR record stream for the values, and the handshake in
// which the listener asks for the client's character-set setting.
#ifndef VLM_CONNECTION_INSTANCE_HUB_EXCHANGE_H
#define VLM_CONNECTION_INSTANCE_HUB_EXCHANGE_H

#include "vlm_error.h"

#include <cstdint>
#include <rpc/xdr.h>

namespace instance_admin
{

// The longest variable name the listener may ask for, NUL included.
inline constexpr int32_t handshake_name_size = 44;

class HubExchange
{
public:
  HubExchange() = default;
  // Destroys the stream without flushing and closes the socket.
  ~HubExchange();
  HubExchange(const HubExchange &) = delete;
  HubExchange &operator=(const HubExchange &) = delete;

  // Connects to the listener of `service` on `server` and sends `code`.
  // 0; the connection's status (-100, -101, -102...); -13 without memory
  // for the stream; -10 when the command cannot be sent.
  VL_ERROR_CODE open(const char *server, const char *service, int32_t code);
  // Open, then the handshake.
  VL_ERROR_CODE open_with_handshake(const char *server, const char *service, int32_t code);
  XDR *stream() const
  {
    return stream_;
  }

private:
  int descriptor_ = -1;
  XDR *stream_ = nullptr;
};

// Reads the name the listener asks for and answers its value: only a DBMS
// character-set setting (VLS_is_dbms_setting_name) is answered with the
// environment's value, any other name or an unset one with "none". -101
// for "!Hub not running!", -10 for a name that does not fit its buffer,
// the reader's status when the name cannot be read, -1006 when the answer
// cannot be written.
VL_ERROR_CODE hub_handshake(XDR *stream);

} // namespace instance_admin

#endif
