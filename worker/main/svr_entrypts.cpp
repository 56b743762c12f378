// The handlers of the command codes.
#include "main/svr_loop.h"

namespace
{

// A request whose handler is not built yet: its arguments cannot be
// skipped, so the client gets -83 and the worker ends as for a mismatch.
int not_implemented_yet(Server_Connection *conn)
{
  VLS_print_vlmerr(&conn->error_log, 0, "Command code %d is not implemented yet.\n", conn->command);
  clntret(conn->channel, -83);
  CH_flush(conn->channel);
  SV_abort_connection(conn, 9);
}

} // namespace

extern "C" {
SV_HANDLER com_func[SV_COMMAND_COUNT];
}

namespace
{
const bool com_func_filled = [] {
  for (SV_HANDLER &entry : com_func)
    entry = not_implemented_yet;
  com_func[SV_COMMAND_SHUTDOWN] = SV_stop_engine;
  return true;
}();
} // namespace
