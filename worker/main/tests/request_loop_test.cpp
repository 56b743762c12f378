#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "main/handlers/handler_table.h"
#include "main/svr_loop.h"
#include "vlm_channel_values.h"

namespace
{

std::string read_all(int fd)
{
  std::string bytes;
  char buffer[256];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

// A worker process serving one end of a socket pair; its standard error
// (the error log without a file) goes to a pipe.
struct LoopChild {
  pid_t pid = -1;
  int client = -1;
  int log = -1;
  CHANLSYS *channel = nullptr;

  LoopChild()
  {
    int pair[2];
    int errors[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0 || pipe(errors) != 0)
      return;
    pid = fork();
    if (pid == 0) {
      close(pair[0]);
      close(errors[0]);
      dup2(errors[1], STDERR_FILENO);
      SV_signals_init(0);
      Server_Connection *conn = SV_connection_create();
      conn->own_process = 1;
      conn->socket = pair[1];
      conn->channel = CH_create(CH_KIND_SOCKET, 0, &pair[1], nullptr);
      SV_request_loop(conn);
      _exit(99);
    }
    close(pair[1]);
    close(errors[1]);
    client = pair[0];
    log = errors[0];
    channel = CH_create(CH_KIND_SOCKET, 0, &client, nullptr);
  }
  ~LoopChild()
  {
    CH_destroy(channel);
    if (client >= 0)
      close(client);
    if (log >= 0)
      close(log);
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  void send(int32_t code)
  {
    ASSERT_EQ(CH_write_command(channel, static_cast<CH_COMMAND_CODE>(code)), 0);
    ASSERT_EQ(CH_flush(channel), 0);
  }
  int exit_status()
  {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
  }
  std::string log_text()
  {
    return read_all(log);
  }
  // Bytes the worker wrote to the client before it ended.
  std::string reply()
  {
    return read_all(client);
  }
};

TEST(RequestLoop, EndsWithTheStatusOfHowTheClientLeft)
{
  struct Case {
    const char *what;
    int32_t code; // -1: the client closes instead
    int exit_status;
    const char *log_line;
  } cases[] = {
      {"shutdown", 23, 0, nullptr},
      {"closed between requests", -1, 8, nullptr},
      {"code of a newer client", 260, 9,
       "Unrecognized command code 260!  Probable client-server mismatch."},
  };
  for (const Case &c : cases) {
    LoopChild child;
    ASSERT_GT(child.pid, 0);
    if (c.code >= 0) {
      child.send(c.code);
    } else {
      shutdown(child.client, SHUT_WR);
    }
    EXPECT_EQ(child.exit_status(), c.exit_status) << c.what;
    EXPECT_EQ(child.reply(), "") << c.what;
    if (c.log_line) {
      EXPECT_NE(child.log_text().find(c.log_line), std::string::npos) << c.what;
    }
  }
}

TEST(RequestLoop, ARequestWithoutAHandlerYetIsAnsweredAndEndsTheWorker)
{
  // Every code has a handler now: the forked worker gets a table with one
  // code taken out.
  const int32_t code = 123;
  const SV_HANDLER served = com_func[code];
  com_func[code] = SV_not_implemented;
  LoopChild child;
  com_func[code] = served;
  ASSERT_GT(child.pid, 0);
  child.send(code);
  int32_t status = 0;
  EXPECT_EQ(CH_read_long(child.channel, &status), 0);
  EXPECT_EQ(status, -83);
  EXPECT_EQ(child.exit_status(), 9);
}

TEST(RequestLoop, InterruptIsIgnoredAndTerminateEndsTheWorker)
{
  LoopChild child;
  ASSERT_GT(child.pid, 0);
  usleep(200000); // signal dispositions set before the loop reads
  kill(child.pid, SIGINT);
  usleep(100000);
  EXPECT_EQ(waitpid(child.pid, nullptr, WNOHANG), 0);
  kill(child.pid, SIGTERM);
  EXPECT_EQ(child.exit_status(), 0);
  EXPECT_EQ(child.reply(), ""); // its end of the socket is closed
}

TEST(RequestLoop, ConnectionsAreListedNewestFirstAndUnlinkedWhenFreed)
{
  Server_Connection *first = SV_connection_create();
  Server_Connection *second = SV_connection_create();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Server_Connection_List_Head, second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(first->next_stream_id, 1);
  SV_connection_free(second);
  EXPECT_EQ(Server_Connection_List_Head, first);
  SV_connection_free(first);
  EXPECT_EQ(Server_Connection_List_Head, nullptr);
}

} // namespace

// A request the worker cannot read whole is answered -10 and ends the
// worker: the bytes after it, here the image of a whole request, are never
// taken for one.
TEST(RequestLoop, ARequestThatCannotBeReadWholeEndsTheWorker)
{
  LoopChild child;
  ASSERT_GT(child.pid, 0);
  const std::vector<char> column(400, '\0'); // begins with command 0
  ASSERT_EQ(CH_write_command(child.channel, static_cast<CH_COMMAND_CODE>(214)), 0);
  ASSERT_EQ(CH_write_long(child.channel, 1), 0); // stream id
  ASSERT_EQ(CH_write_long(child.channel, 1), 0); // one column, longer than its row
  ASSERT_EQ(CH_write_long(child.channel, static_cast<int32_t>(column.size())), 0);
  ASSERT_EQ(CH_write_block(child.channel, column.data(), static_cast<int32_t>(column.size())), 0);
  ASSERT_EQ(CH_flush(child.channel), 0);
  int32_t status = 0;
  EXPECT_EQ(CH_read_long(child.channel, &status), 0);
  EXPECT_EQ(status, -10);
  EXPECT_EQ(child.exit_status(), 10);
  EXPECT_EQ(child.reply(), "");
  EXPECT_NE(child.log_text().find("Request 214 could not be read whole"), std::string::npos);
}
