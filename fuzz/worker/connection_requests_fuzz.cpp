// The worker's handlers of the connection requests, reading what a client
// sent: byte 0 picks the channel (bit 0: XDR) and read-only mode (bit 1);
// the rest is a run of command codes and their requests, served until a
// read fails or a code arrives whose handler needs the database. The
// operations are scripted; the replies are drained.
#include "request_session.h"

#include <cstdint>

#include "main/handlers/connection_operations.h"

namespace
{

VL_ERROR_CODE no_change(Server_Connection *)
{
  return 0;
}
VL_ERROR_CODE no_interval(Server_Connection *, int32_t)
{
  return 0;
}
VL_ERROR_CODE some_interval(Server_Connection *, int32_t *interval)
{
  *interval = 1000;
  return 0;
}

// The codes whose handlers run without a database behind them.
bool served(int32_t code)
{
  switch (code) {
  case 0:
  case 1:
  case 2:
  case 20:
  case 21:
  case 22:
  case 37:
  case 42:
  case 43:
  case 123:
  case 124:
  case 125:
  case 167:
  case 180:
  case 194:
  case 203:
  case 209:
  case 210:
  case 218:
  case 248:
    return true;
  default:
    return false;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool scripted = [] {
    SV_connection_operations.start_transaction = no_change;
    SV_connection_operations.commit_transaction = no_change;
    SV_connection_operations.rollback_transaction = no_change;
    SV_connection_operations.set_autocommit = no_interval;
    SV_connection_operations.get_autocommit = some_interval;
    return true;
  }();
  (void)scripted;
  return vlm_fuzz::serve_requests(
      data, size,
      [](Server_Connection &conn, uint8_t flags) {
        conn.read_only = (flags >> 1) & 1;
        conn.read_only_status = -302;
      },
      served);
}
