// A handler served in the test's own thread: the connection's channel on
// one end of a socket pair, the test's client channel on the other. The
// test writes a request (and, to check that the handler read exactly that
// much, a next command code), runs the handler and reads the reply.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

#include "main/handlers/connection_operations.h"
#include "main/handlers/handler_table.h"
#include "vlm_channel_values.h"

namespace handler_test
{

struct Harness {
  int fds[2] = {-1, -1};
  Server_Connection conn{};
  CHANLSYS *client = nullptr;

  explicit Harness(CH_KIND kind = CH_KIND_SOCKET)
  {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    conn.socket = fds[1];
    conn.channel = CH_create(kind, 0, &fds[1], nullptr);
    client = CH_create(kind, 0, &fds[0], nullptr);
    conn.server_release.release = SV_RELEASE_NUMBER;
  }
  ~Harness()
  {
    SV_connection_operations = SV_connection_operations_default;
    std::free(conn.application_ids);
    CH_destroy(client);
    CH_destroy(conn.channel);
    close(fds[0]);
    close(fds[1]);
  }
  // Sends what the client wrote, runs the handler of `code` and sends its
  // reply; the handler's result.
  int run(int32_t code)
  {
    EXPECT_EQ(CH_flush(client), 0);
    conn.command = code;
    const int result = com_func[code](&conn);
    EXPECT_EQ(CH_flush(conn.channel), 0);
    return result;
  }
  // The request was read whole: the next value is this command code.
  void expect_next_command(int32_t code)
  {
    EXPECT_EQ(CH_flush(client), 0);
    int32_t next = -1;
    EXPECT_EQ(SV_get_command(&conn, &next), 0);
    EXPECT_EQ(next, code);
  }
  int32_t read_long()
  {
    int32_t value = -12345;
    EXPECT_EQ(CH_read_long(client, &value), 0);
    return value;
  }
  std::string read_string()
  {
    char text[CH_STRING_BUFFER_SIZE] = "";
    EXPECT_EQ(CH_read_string(client, text), 0);
    return text;
  }
  // Bytes of the reply not read yet.
  int waiting()
  {
    return CH_data_waiting(client);
  }
};

} // namespace handler_test
