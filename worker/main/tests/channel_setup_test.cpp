#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "main/svr_channel.h"
#include "vlm_startup_pipe.h"

namespace
{

struct Outcome {
  int32_t status = 1, port = 0, extra = 0, pid = 0;
  std::string user;
};

// The parent's side of the start-up pipe.
struct ParentPipe {
  int fds[2] = {-1, -1};
  ParentPipe()
  {
    EXPECT_EQ(pipe(fds), 0);
  }
  ~ParentPipe()
  {
    close(fds[0]);
    close(fds[1]);
  }
  Outcome read_outcome()
  {
    Outcome outcome;
    char user[LO_STRING_SIZE] = "";
    if (LO_read_long(fds[0], &outcome.status) == 0 && outcome.status == 0 &&
        LO_read_long(fds[0], &outcome.port) == 0 && LO_read_long(fds[0], &outcome.extra) == 0 &&
        LO_read_long(fds[0], &outcome.pid) == 0 && LO_read_string(fds[0], user) == 0)
      outcome.user = user;
    return outcome;
  }
};

std::string socket_path()
{
  char path[64];
  std::snprintf(path, sizeof path, SV_UNIX_SOCKET_FORMAT, static_cast<unsigned>(getpid()));
  return path;
}

int connect_unix(const std::string &path)
{
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int connect_tcp(int32_t port)
{
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct ChannelSetup : ::testing::Test {
  Server_Connection conn{};
  ParentPipe parent;
  void SetUp() override
  {
    conn.connect_timeout = 1;
    std::strcpy(conn.converted_user_name, "SCOTT");
  }
  void TearDown() override
  {
    if (conn.socket > 0)
      close(conn.socket);
  }
};

TEST_F(ChannelSetup, UnixClientOfTheNamedProcessIsAcceptedAndTheFileRemoved)
{
  conn.connection_kind = SV_KIND_UNIX_SOCKET;
  conn.client_pid = getpid();
  auto client = std::async(std::launch::async, [&] {
    Outcome outcome = parent.read_outcome();
    int fd = connect_unix(socket_path());
    return std::make_pair(outcome, fd);
  });
  EXPECT_EQ(SV_start_engine(&conn, parent.fds[1], -1), 0);
  auto [outcome, fd] = client.get();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.port, 0);
  EXPECT_EQ(outcome.pid, getpid());
  EXPECT_EQ(outcome.user, "SCOTT");
  EXPECT_GT(conn.socket, 0);
  struct stat status;
  EXPECT_NE(lstat(socket_path().c_str(), &status), 0);
  close(fd);
}

TEST_F(ChannelSetup, UnixClientOfAnotherProcessIsRefusedUntilTheTimeOut)
{
  conn.connection_kind = SV_KIND_UNIX_SOCKET;
  conn.client_pid = getppid();
  auto client = std::async(std::launch::async, [&] {
    parent.read_outcome();
    return connect_unix(socket_path());
  });
  EXPECT_EQ(SV_start_engine(&conn, parent.fds[1], -1), -11);
  int fd = client.get();
  EXPECT_GE(fd, 0); // connected, then closed by the worker
  char byte;
  EXPECT_EQ(read(fd, &byte, 1), 0);
  close(fd);
  EXPECT_EQ(conn.socket, 0);
  struct stat status;
  EXPECT_NE(lstat(socket_path().c_str(), &status), 0);
}

TEST_F(ChannelSetup, AStaleSocketFileIsReplacedAndAnyOtherFileRefusesTheBind)
{
  conn.connection_kind = SV_KIND_UNIX_SOCKET;
  const std::string path = socket_path();
  {
    int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(stale);
  }
  EXPECT_EQ(SV_start_engine(&conn, parent.fds[1], -1), -11); // bound, nobody came
  EXPECT_EQ(parent.read_outcome().status, 0);

  int plain = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  ASSERT_GE(plain, 0);
  close(plain);
  EXPECT_EQ(SV_start_engine(&conn, parent.fds[1], -1), -10);
  EXPECT_EQ(parent.read_outcome().status, -10);
  struct stat status;
  EXPECT_EQ(lstat(path.c_str(), &status), 0); // left alone
  unlink(path.c_str());
}

TEST_F(ChannelSetup, TcpClientMustComeFromTheClientsHost)
{
  struct Case {
    const char *host;
    VL_ERROR_CODE status;
  } cases[] = {{"127.0.0.1", 0}, {"192.0.2.1", -11}};
  for (const Case &c : cases) {
    Server_Connection tcp = conn;
    tcp.connection_kind = SV_KIND_TCP_SOCKET;
    std::strcpy(tcp.client_host, c.host);
    auto client = std::async(std::launch::async, [&] {
      Outcome outcome = parent.read_outcome();
      return std::make_pair(outcome, connect_tcp(outcome.port));
    });
    EXPECT_EQ(SV_start_engine(&tcp, parent.fds[1], -1), c.status) << c.host;
    auto [outcome, fd] = client.get();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_GT(outcome.port, 0);
    EXPECT_EQ(outcome.pid, getpid());
    if (c.status == 0) {
      EXPECT_GT(tcp.socket, 0) << c.host;
    }
    if (tcp.socket > 0)
      close(tcp.socket);
    close(fd);
  }
}

TEST_F(ChannelSetup, MemoryKindsAndTheInheritedSocketAnswerAtOnce)
{
  struct Case {
    int32_t kind;
    const char *user;
    int32_t port;
    const char *sent;
  } cases[] = {
      {SV_KIND_MEMORY, "", 0, ""},
      {SV_KIND_SHARED_MEMORY, "U", 0, "U"},
      {SV_KIND_INHERITED_SOCKET, "", -1, "null=user"},
      {SV_KIND_INHERITED_SOCKET, "U", -1, "U"},
  };
  for (const Case &c : cases) {
    Server_Connection memory{};
    memory.connection_kind = c.kind;
    std::strcpy(memory.converted_user_name, c.user);
    EXPECT_EQ(SV_start_engine(&memory, parent.fds[1], 77), 0);
    Outcome outcome = parent.read_outcome();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.port, c.port);
    EXPECT_EQ(outcome.user, c.sent);
    EXPECT_EQ(memory.socket, c.kind == SV_KIND_INHERITED_SOCKET ? 77 : 0);
  }
}

} // namespace
