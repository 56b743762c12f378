// Serves a fuzz input to the worker's handler table as a client's requests:
// byte 0 picks the channel (bit 0: XDR) and is handed to the target's set-up
// of the connection; the rest is read as requests until a read fails or a
// code the target does not serve arrives. Replies are drained.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "client/peer.h"
#include "main/handlers/handler_table.h"

namespace vlm_fuzz
{

template <class SetUp, class Served>
int serve_requests(const uint8_t *data, size_t size, SetUp set_up, Served served)
{
  if (size < 1)
    return 0;
  PeerBytes peer(data + 1, size - 1);
  if (!peer.ready())
    return 0;
  std::thread drain([&] {
    uint8_t chunk[4096];
    while (read(peer.writer(), chunk, sizeof chunk) > 0) {
    }
  });
  Server_Connection conn{};
  conn.channel =
      CH_create((data[0] & 1) ? CH_KIND_XDR : CH_KIND_SOCKET, 0, peer.reader_cell(), nullptr);
  set_up(conn, data[0]);
  int32_t code = 0;
  while (conn.channel && SV_get_command(&conn, &code) == 0 && served(code)) {
    conn.command = code;
    com_func[code](&conn);
    CH_flush(conn.channel);
  }
  CH_destroy(conn.channel);
  std::free(conn.application_ids);
  shutdown(peer.reader(), SHUT_WR);
  drain.join();
  return 0;
}

} // namespace vlm_fuzz
