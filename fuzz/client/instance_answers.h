// What fuzz_vlmclient_instance_answers feeds: byte 0 picks the answer that
// the client reads, the rest is what the listener sends after the command,
// in XDR records as they come.
#ifndef VLM_FUZZ_CLIENT_INSTANCE_ANSWERS_H
#define VLM_FUZZ_CLIENT_INSTANCE_ANSWERS_H

#include <cstdint>

namespace instance_answers
{

enum Selector : uint8_t {
  status,        // handshake, the status in its 8.3 form
  configuration, // handshake, then the form byte 0 / 4 picks (current, 8.3, 8.0.1, 3.0)
  server_config, // handshake, the server configuration
  users,         // handshake, user list
  statistics,
  layer_locks,
  state_locks,
  table_locks,
  version_locks,
  variables, // handshake, strings
  object_locks,
  count
};

} // namespace instance_answers

#endif
