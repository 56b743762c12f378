#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>
#include <vector>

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

// A socket file nobody listens on, as a killed process leaves it.
void leave_socket(const std::string &path)
{
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  close(stale);
}

TEST_F(ChannelSetup, AStaleSocketFileIsReplacedAndAnyOtherFileRefusesTheBind)
{
  conn.connection_kind = SV_KIND_UNIX_SOCKET;
  const std::string path = socket_path();
  const std::string elsewhere = path + ".target";
  enum class Kind { stale_socket, socket_of_another_user, plain_file, link_to_socket, fifo, folder };
  struct Case {
    Kind kind;
    VL_ERROR_CODE status; // -11: bound and nobody came; -10: refused
  } cases[] = {
      {Kind::stale_socket, -11},  {Kind::socket_of_another_user, -10}, {Kind::plain_file, -10},
      {Kind::link_to_socket, -10}, {Kind::fifo, -10},                  {Kind::folder, -10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    switch (c.kind) {
    case Kind::stale_socket:
      leave_socket(path);
      break;
    case Kind::socket_of_another_user:
      if (geteuid() != 0)
        continue; // only the superuser gives a file to another account
      leave_socket(path);
      ASSERT_EQ(lchown(path.c_str(), 65534, static_cast<gid_t>(-1)), 0);
      break;
    case Kind::plain_file: {
      const int plain = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
      ASSERT_GE(plain, 0);
      close(plain);
      break;
    }
    case Kind::link_to_socket:
      leave_socket(elsewhere);
      ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
      break;
    case Kind::fifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::folder:
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
      break;
    }
    struct stat before;
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    EXPECT_EQ(SV_start_engine(&conn, parent.fds[1], -1), c.status);
    EXPECT_EQ(parent.read_outcome().status, c.status == -11 ? 0 : -10);
    struct stat after;
    if (c.status == -10) {
      ASSERT_EQ(lstat(path.c_str(), &after), 0) << "left alone";
      EXPECT_EQ(after.st_ino, before.st_ino);
    } else {
      EXPECT_NE(lstat(path.c_str(), &after), 0) << "the worker's own socket goes at the end";
    }
    unlink(elsewhere.c_str());
    if (unlink(path.c_str()) != 0)
      rmdir(path.c_str());
  }
}

const std::string client_key(VLS_WORKER_KEY_SIZE, 'k');

// A TCP connection to the worker's port at `host` that sends `sent`; -1
// when it cannot connect.
int connect_tcp(int32_t port, const char *host, const std::string &sent)
{
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, host, &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      write(fd, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
    close(fd);
    return -1;
  }
  return fd;
}

// True when the worker closed the connection: end of input within a second.
bool closed_by_worker(int fd)
{
  pollfd wanted{fd, POLLIN, 0};
  char byte;
  return poll(&wanted, 1, 1000) == 1 && read(fd, &byte, 1) <= 0;
}

struct TcpSetup : ChannelSetup {
  void SetUp() override
  {
    ChannelSetup::SetUp();
    conn.connection_kind = SV_KIND_TCP_SOCKET;
    std::strcpy(conn.client_host, "127.0.0.1");
    std::strcpy(conn.listen_address, "127.0.0.1");
    std::strcpy(conn.client_key, client_key.c_str());
  }
};

TEST_F(TcpSetup, TheClientMustComeFromTheClientsHostWithItsKey)
{
  struct Case {
    const char *client_host;
    std::string sent;
    VL_ERROR_CODE status;
  } cases[] = {
      {"127.0.0.1", client_key, 0},
      {"192.0.2.1", client_key, -11},                         // another host
      {"127.0.0.1", "", -11},                                 // an old client: no key
      {"127.0.0.1", std::string(VLS_WORKER_KEY_SIZE, 'x'), -11}, // a wrong key
      {"127.0.0.1", client_key.substr(1), -11},               // one byte short
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.client_host + (" " + c.sent));
    Server_Connection tcp = conn;
    std::strcpy(tcp.client_host, c.client_host);
    auto client = std::async(std::launch::async, [&] {
      Outcome outcome = parent.read_outcome();
      return std::make_pair(outcome, connect_tcp(outcome.port, "127.0.0.1", c.sent));
    });
    EXPECT_EQ(SV_start_engine(&tcp, parent.fds[1], -1), c.status);
    auto [outcome, fd] = client.get();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_GT(outcome.port, 0);
    EXPECT_EQ(outcome.pid, getpid());
    if (c.status == 0) {
      EXPECT_GT(tcp.socket, 0);
      EXPECT_EQ(tcp.client_key[0], '\0') << "the key is wiped once used";
    } else {
      EXPECT_EQ(tcp.socket, 0);
      EXPECT_TRUE(closed_by_worker(fd));
    }
    if (tcp.socket > 0)
      close(tcp.socket);
    close(fd);
  }
}

TEST_F(TcpSetup, PeersWithoutTheKeyAreClosedAndTheClientIsStillTaken)
{
  conn.connect_timeout = 10;
  auto client = std::async(std::launch::async, [&] {
    const Outcome outcome = parent.read_outcome();
    std::vector<int> intruders;
    // Silent ones, more than the worker keeps waiting, and a wrong key.
    for (int i = 0; i < 12; ++i)
      intruders.push_back(connect_tcp(outcome.port, "127.0.0.1", ""));
    intruders.push_back(connect_tcp(outcome.port, "127.0.0.1", std::string(VLS_WORKER_KEY_SIZE, 'x')));
    // Only the address the client reached the listener on.
    const int elsewhere = connect_tcp(outcome.port, "127.0.0.2", client_key);
    const int real = connect_tcp(outcome.port, "127.0.0.1", client_key);
    return std::make_tuple(intruders, elsewhere, real);
  });
  ASSERT_EQ(SV_start_engine(&conn, parent.fds[1], -1), 0);
  auto [intruders, elsewhere, real] = client.get();
  EXPECT_EQ(elsewhere, -1);
  ASSERT_GE(real, 0);
  // The client's own connection is the one taken.
  sockaddr_in taken{}, own{};
  socklen_t length = sizeof taken;
  ASSERT_EQ(getpeername(conn.socket, reinterpret_cast<sockaddr *>(&taken), &length), 0);
  length = sizeof own;
  ASSERT_EQ(getsockname(real, reinterpret_cast<sockaddr *>(&own), &length), 0);
  EXPECT_EQ(taken.sin_port, own.sin_port);
  for (int fd : intruders) {
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(closed_by_worker(fd));
    close(fd);
  }
  // The listening socket is closed once the client is taken.
  sockaddr_in worker{};
  length = sizeof worker;
  ASSERT_EQ(getsockname(conn.socket, reinterpret_cast<sockaddr *>(&worker), &length), 0);
  EXPECT_EQ(connect_tcp(ntohs(worker.sin_port), "127.0.0.1", client_key), -1);
  close(real);
}

TEST_F(TcpSetup, WithoutAnAddressOrAKeyTheSetUpFails)
{
  for (const char *address : {"", "localhost"}) {
    Server_Connection tcp = conn;
    std::strcpy(tcp.listen_address, address);
    EXPECT_EQ(SV_start_engine(&tcp, parent.fds[1], -1), -10) << address;
    EXPECT_EQ(parent.read_outcome().status, -10);
  }
  Server_Connection keyless = conn;
  keyless.client_key[0] = '\0';
  EXPECT_EQ(SV_start_engine(&keyless, parent.fds[1], -1), -10);
  EXPECT_EQ(parent.read_outcome().status, -10);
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
