// The listener program against the live cluster: its logins, a worker
// started for a login, the worker's refusal passed on, the refusal marker,
// and its end on SIGTERM.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vlm_channel.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_listener.h"
#include "vlm_password.h"
#include "worker_login.h"

extern char **environ;

namespace
{

int free_port()
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr *>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

bool read_exactly(int fd, void *bytes, size_t count)
{
  auto *at = static_cast<char *>(bytes);
  while (count > 0) {
    const ssize_t got = read(fd, at, count);
    if (got <= 0)
      return false;
    at += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

// The listener started as VLS_start_hub starts it; ended with SIGTERM.
struct Hub {
  std::string service = std::to_string(free_port());
  std::string socket_path = "/tmp/s." + service + ".hub";
  pid_t pid = -1;

  Hub()
  {
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    std::vector<std::string> args = {VLM_HUB_PROGRAM, VLM_TEST_HOME, service};
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t starter = -1;
    EXPECT_EQ(posix_spawn(&starter, VLM_HUB_PROGRAM, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    const int32_t length = 0; // no administrator password
    EXPECT_EQ(write(input[1], &length, sizeof length), 4);
    close(input[1]);
    int status = 0;
    waitpid(starter, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The listener in the background: its process id from its own socket,
    // once it listens.
    int fd = connect_unix();
    for (int i = 0; i < 50 && fd < 0; ++i) {
      usleep(100000);
      fd = connect_unix();
    }
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0)
      pid = credentials.pid;
    if (fd >= 0)
      close(fd);
  }
  ~Hub()
  {
    if (pid > 0)
      kill(pid, SIGTERM);
  }
  int connect_unix()
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  int connect_tcp()
  {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(std::stoi(service)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
};

bool send_login(int fd, const char *database, const char *user, const char *password,
                int32_t release)
{
  req4io request{};
  request.kind = 5;
  request.sysname = const_cast<char *>("Linux");
  request.nodename = const_cast<char *>("testhost");
  request.database = const_cast<char *>(database);
  request.user_info.user = const_cast<char *>(user);
  request.user_info.password = const_cast<char *>(password);
  request.release = release;
  char body[VLS_LISTENER_REQUEST_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  const bool encoded = xdr_req4io(&xdrs, &request) != 0;
  const uint32_t size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  const uint32_t word = htonl(size);
  return encoded && write(fd, &word, 4) == 4 && write(fd, body, size) == ssize_t(size);
}

// The answer, or status 1 when the listener sent something else.
open_res read_answer(int fd, uint32_t *length_out = nullptr)
{
  open_res answer{};
  answer.status = 1;
  uint32_t length = 0;
  if (!read_exactly(fd, &length, 4))
    return answer;
  length = ntohl(length);
  if (length_out)
    *length_out = length;
  if (length <= 1 || length > VLS_LISTENER_REPLY_SIZE)
    return answer;
  char body[VLS_LISTENER_REPLY_SIZE];
  if (!read_exactly(fd, body, length))
    return answer;
  XDR xdrs;
  xdrmem_create(&xdrs, body, length, XDR_DECODE);
  if (!xdr_open_res(&xdrs, &answer))
    answer.status = 1;
  xdr_destroy(&xdrs);
  return answer;
}

TEST(Hub, AWrongPasswordReachesTheClientAsTheWorkersRefusal)
{
  const std::string password = worker_test::login_password();
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  for (bool unix_socket : {true, false}) {
    const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send_login(fd, "", DB_TEST_USER, "1_2_3", 89003));
    open_res first = read_answer(fd);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.release, 91003);
    EXPECT_STREQ(first.message1, "NLS_LANG");
    const std::string wrong = "wrong" + password;
    std::vector<char> scrambled(wrong.size() + VLS_SCRAMBLE_EXTRA + 1);
    ASSERT_GT(VLS_string_repack(wrong.c_str(), first.release, scrambled.data()), 0);
    ASSERT_TRUE(send_login(fd, "vlm", DB_TEST_USER, scrambled.data(), 89003));
    EXPECT_EQ(read_answer(fd).status, -9) << (unix_socket ? "unix" : "tcp");
    close(fd);
  }
}

// The two logins through the client library's listener requests.
open_res log_in(int fd, const std::string &password)
{
  req4io request{};
  request.kind = 5;
  request.sysname = const_cast<char *>("Linux");
  request.nodename = const_cast<char *>("testhost");
  request.database = const_cast<char *>("");
  request.user_info.user = const_cast<char *>(DB_TEST_USER);
  request.user_info.password = const_cast<char *>("1_2_3");
  request.release = VLS_LISTENER_CLIENT_RELEASE;
  open_res first{};
  if (VLS_send_xdr_request(fd, &request) != 0 || VLS_retrieve_xdr_result(fd, &first) != 0) {
    first.status = 1;
    return first;
  }
  std::vector<char> scrambled(password.size() + VLS_SCRAMBLE_EXTRA + 1);
  VLS_string_repack(password.c_str(), first.release, scrambled.data());
  request.database = const_cast<char *>("vlm");
  request.user_info.password = scrambled.data();
  open_res second{};
  if (VLS_send_xdr_request(fd, &request) != 0 || VLS_retrieve_xdr_result(fd, &second) != 0)
    second.status = 1;
  return second;
}

int connect_worker(const open_res &answer)
{
  const int fd = socket(answer.mode == VLS_HUB_MODE_TCP ? AF_INET : AF_UNIX, SOCK_STREAM, 0);
  int connected = -1;
  if (answer.mode == VLS_HUB_MODE_TCP) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(answer.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  } else {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/s.%u.comm",
                  static_cast<unsigned>(answer.server_pid));
    connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  }
  if (connected != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(Hub, AGoodLoginGetsAWorkerThatSendsItsReleaseAndLimits)
{
  const std::string password = worker_test::login_password();
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  for (bool unix_socket : {true, false}) {
    SCOPED_TRACE(unix_socket ? "unix" : "tcp");
    const int fd = unix_socket ? hub.connect_unix() : hub.connect_tcp();
    ASSERT_GE(fd, 0);
    const open_res answer = log_in(fd, password);
    close(fd);
    ASSERT_EQ(answer.status, 0) << answer.message1 << answer.message2;
    EXPECT_EQ(answer.mode, unix_socket ? VLS_HUB_MODE_UNIX_SOCKET : VLS_HUB_MODE_TCP);
    EXPECT_EQ(answer.xdr, 0);
    int worker = connect_worker(answer);
    ASSERT_GE(worker, 0);
    CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &worker, nullptr);
    ASSERT_NE(channel, nullptr);
    VL_RELEASE release{};
    int32_t blob_size = 0, pool_size = 0;
    EXPECT_EQ(CH_read_release_83(channel, &release), 0);
    EXPECT_EQ(CH_read_long(channel, &blob_size), 0);
    EXPECT_EQ(CH_read_long(channel, &pool_size), 0);
    EXPECT_EQ(release.release, 91003);
    EXPECT_EQ(blob_size, 1000000);
    EXPECT_EQ(pool_size, 6);
    CH_write_command(channel, 23);
    CH_flush(channel);
    CH_destroy(channel);
    close(worker);
  }
}

TEST(Hub, OldClientsGetTheRefusalMarkerAndSigtermEndsTheListener)
{
  Hub hub;
  ASSERT_GT(hub.pid, 0);
  const int fd = hub.connect_tcp();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(send_login(fd, "", DB_TEST_USER, "1_2_3", 3020));
  uint32_t length = 0;
  read_answer(fd, &length);
  EXPECT_EQ(length, 1u);
  close(fd);
  kill(hub.pid, SIGTERM);
  for (int i = 0; i < 50 && kill(hub.pid, 0) == 0; ++i)
    usleep(100000);
  EXPECT_NE(kill(hub.pid, 0), 0);
  hub.pid = -1;
  struct stat status;
  EXPECT_NE(lstat(hub.socket_path.c_str(), &status), 0);
}

} // namespace
