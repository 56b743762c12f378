// The handler table: defaults, the shutdown entry and the groups'
// registrations, in whatever order the library's initialisers run.
#include "main/handlers/handler_table.h"

#include <atomic>

extern "C" {
SV_HANDLER com_func[SV_COMMAND_COUNT];
}

namespace
{

std::atomic<int32_t> conflicts{0};

// Fills the entries no group has taken; run before every registration and
// once on its own, so the order of the initialisers does not matter.
void fill_defaults()
{
  static const bool filled = [] {
    for (SV_HANDLER &entry : com_func)
      if (!entry)
        entry = SV_not_implemented;
    com_func[SV_COMMAND_SHUTDOWN] = SV_stop_engine;
    return true;
  }();
  (void)filled;
}

const bool defaults_filled = [] {
  fill_defaults();
  return true;
}();

} // namespace

extern "C" int SV_not_implemented(Server_Connection *conn)
{
  VLS_print_vlmerr(&conn->error_log, 0, "Command code %d is not implemented yet.\n", conn->command);
  clntret(conn->channel, -83);
  CH_flush(conn->channel);
  SV_abort_connection(conn, 9);
}

extern "C" int32_t SV_handlers_register(const SV_HANDLER_ENTRY *entries, int32_t count)
{
  fill_defaults();
  int32_t refused = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t code = entries[i].code;
    if (code < 0 || code >= SV_COMMAND_COUNT || !entries[i].handler ||
        com_func[code] != SV_not_implemented) {
      ++refused;
      continue;
    }
    com_func[code] = entries[i].handler;
  }
  conflicts += refused;
  return refused;
}

extern "C" int32_t SV_handler_conflicts(void)
{
  return conflicts.load();
}
