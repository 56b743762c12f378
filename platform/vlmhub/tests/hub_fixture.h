// The listener of the live tests: started as VLS_start_hub starts it, and
// the client's side of its logins.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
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
#include "vlm_instance_api.h"
#include "vlm_listener.h"
#include "vlm_objectlock_api.h"
#include "vlm_password.h"
#include "vlm_temp_folder.h"
#include "worker_login.h"
#include "vlm_build_paths.h"
#include "vlm_free_port.h"

extern char **environ;

namespace hub_test
{

inline bool read_exactly(int fd, void *bytes, size_t count)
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

// The names in a folder.
inline std::vector<std::string> folder_entries(const std::string &path)
{
  std::vector<std::string> names;
  if (DIR *folder = opendir(path.c_str())) {
    while (const dirent *entry = readdir(folder))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names.emplace_back(entry->d_name);
    closedir(folder);
  }
  return names;
}

// A socket file nobody listens on, as a killed process leaves it.
inline void leave_socket(const std::string &path)
{
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  close(fd);
}

// The listener started as VLS_start_hub starts it, with the administrator's
// password when one is given, a home of its own (the build's programs, an
// etc folder for the logs), its FIFOs under a private TMPDIR and the
// settings given ("NAME=VALUE"); what the start printed is kept. Ended with
// SIGTERM.
struct Hub {
  VlmTempFolder home{"hub-home"};
  VlmTempFolder fifo_base{"hub-fifos"};
  std::string home_path = home.path(); // the folder the listener is given as its home
  std::string service = std::to_string(vlm_free_port());
  std::string socket_path = "/tmp/s." + service + ".hub";
  std::string admin_password;
  std::vector<std::string> settings;
  int start_status = -1; // the starter's exit status
  pid_t pid = -1;

  explicit Hub(const std::string &password = "", std::vector<std::string> hub_settings = {})
      : admin_password(password), settings(std::move(hub_settings))
  {
    EXPECT_EQ(symlink((std::string(vlm_build::home_dir) + "/bin").c_str(), home.file("bin").c_str()), 0);
    EXPECT_EQ(mkdir(home.file("etc").c_str(), 0700), 0);
    start();
  }
  ~Hub()
  {
    stop();
  }
  // Runs the starter; once it succeeded, waits until the listener in the
  // background takes connections and keeps its process id.
  void start()
  {
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, home.file("start-errors").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {vlm_build::vlmhub, home_path, service};
    std::vector<char *> argv;
    for (std::string &arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"TMPDIR=" + fifo_base.path()};
    env.insert(env.end(), settings.begin(), settings.end());
    for (char **entry = environ; *entry; ++entry)
      if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
        env.emplace_back(*entry);
    std::vector<char *> envp;
    for (std::string &entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t starter = -1;
    EXPECT_EQ(posix_spawn(&starter, vlm_build::vlmhub, &actions, nullptr, argv.data(), envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    std::vector<char> scrambled(admin_password.size() + VLS_SCRAMBLE_EXTRA + 1, '\0');
    const int32_t length = admin_password.empty()
                               ? 0
                               : VLS_string_repack(admin_password.c_str(), 91003, scrambled.data());
    EXPECT_EQ(write(input[1], &length, sizeof length), 4);
    EXPECT_EQ(write(input[1], scrambled.data(), static_cast<size_t>(length)), length);
    close(input[1]);
    int status = 0;
    waitpid(starter, &status, 0);
    start_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (start_status != 0)
      return;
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
  // SIGTERM, and the wait until the listener is gone.
  void stop()
  {
    end(SIGTERM);
  }
  // SIGKILL: the listener leaves its socket and FIFO folder behind.
  void kill_listener()
  {
    end(SIGKILL);
  }
  void end(int signal)
  {
    if (pid <= 0)
      return;
    kill(pid, signal);
    for (int i = 0; i < 100 && kill(pid, 0) == 0; ++i)
      usleep(100000);
    pid = -1;
  }
  static std::string text_of(const std::string &path)
  {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string log() const
  {
    return text_of(home.file("etc/vlmhub_" + service + ".log"));
  }
  // What the last start printed on standard error.
  std::string start_errors() const
  {
    return text_of(home.file("start-errors"));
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

inline bool send_login(int fd, const char *database, const char *user, const char *password,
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
inline open_res read_answer(int fd, uint32_t *length_out = nullptr)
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

// The two logins through the client library's listener requests.
inline open_res log_in(int fd, const std::string &password)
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

// The worker the answer names; over TCP the answer's key goes first, as
// the client library sends it (`key` replaces it when given).
inline int connect_worker(const open_res &answer, const char *key = nullptr)
{
  const int fd = socket(answer.mode == VLS_HUB_MODE_TCP ? AF_INET : AF_UNIX, SOCK_STREAM, 0);
  int connected = -1;
  if (answer.mode == VLS_HUB_MODE_TCP) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(answer.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::string sent = key ? key : answer.message2;
    connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    if (connected == 0 && write(fd, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size()))
      connected = -1;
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

// Listeners shared by the tests that leave them running: one without and
// one with the administrator's password, ended when the program exits.
inline Hub &plain_hub()
{
  static Hub hub;
  return hub;
}

// Its environment holds a setting it shows and a password it keeps.
inline Hub &admin_hub()
{
  static Hub hub([] {
    setenv("VLMHUB_TEST_SETTING", "shown", 1);
    setenv("VLMHUB_TEST_PASSWORD", "secret", 1);
    return worker_test::worker_database->admin_password();
  }());
  return hub;
}

} // namespace hub_test
