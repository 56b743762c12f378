// Starting listeners: the local program, run directly with an argument
// vector, and a remote one woken through its host's start service.
#include "listener/listener_connect.h"

#include "listener/scrambled_password.h"
#include "vlm_env.h"
#include "vlm_etc_files.h"
#include "vlm_fdio.h"
#include "vlm_files.h"
#include "vlm_listener.h"
#include "vlm_password.h"
#include "vlm_system.h"
#include "vlm_xdr_transport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

constexpr int WAKE_CYCLES = 8;

// Blocks SIGPIPE on this thread while writing to a child that may be gone,
// and discards a SIGPIPE raised meanwhile.
class PipeSignalGuard
{
public:
  PipeSignalGuard()
  {
    sigemptyset(&pipe_only_);
    sigaddset(&pipe_only_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_only_, &previous_);
  }
  ~PipeSignalGuard()
  {
    if (!was_pending_) {
      const timespec no_wait{};
      while (sigtimedwait(&pipe_only_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  PipeSignalGuard(const PipeSignalGuard &) = delete;
  PipeSignalGuard &operator=(const PipeSignalGuard &) = delete;

private:
  sigset_t pipe_only_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};

std::string local_service_name(const char *home, const char *service)
{
  if (service != nullptr && *service != '\0') {
    char *end = nullptr;
    const long number = strtol(service, &end, 10);
    if (*end == '\0' && number > 0) {
      if (const servent *entry = VLS_GetServByPort(service, "tcp"))
        return entry->s_name;
    }
    return service;
  }
  char name[VLS_ETC_LINE_MAX + 1] = {};
  if (Etc_service_get(home, name) == 0)
    return name;
  return VLS_LISTENER_DEFAULT_SERVICE;
}

// Runs the program with stdin on a new pipe; the pipe's write end, or -1.
int spawn_with_input(const std::string &program, const std::vector<std::string> &arguments,
                     pid_t *child)
{
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  std::vector<char *> argv;
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  const int failed = posix_spawn(child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (failed != 0) {
    close(ends[1]);
    errno = failed;
    return -1;
  }
  return ends[1];
}

int wait_for(pid_t child)
{
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_start_hub(const char *home, const char *password, const char *service)
{
  if (home == nullptr || *home == '\0')
    home = VLS_getenv("VLMHOME");
  if (home == nullptr || *home == '\0')
    return -95;
  struct stat info {
  };
  if (stat(home, &info) != 0 || !S_ISDIR(info.st_mode))
    return -106;
  if (VLS_AreWeVLMAdmin(home) == 0)
    return -9;
  std::string folder = home;
  if (folder.back() != '/')
    folder += '/';
  folder += "bin";
  const std::string program = folder + "/vlmhub";
  // The program gets the password: it and its folder must be safe from others.
  if (stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      VLS_safe_from_others(&info) == 0 || stat(folder.c_str(), &info) != 0 ||
      VLS_safe_from_others(&info) == 0)
    return -131;

  const ScrambledPassword scrambled(password != nullptr ? password : "", VLS_LISTENER_HUB_RELEASE);
  if (scrambled.length < 0)
    return scrambled.length;
  const std::string home_text = home;
  const std::string service_name = local_service_name(home, service);

  pid_t child = 0;
  const int input = spawn_with_input(program, {program, home_text, service_name}, &child);
  if (input < 0) {
    perror("vlmhub");
    return -1;
  }
  bool sent = false;
  {
    PipeSignalGuard guard;
    const int32_t length = scrambled.length;
    if (CH_writen(input, &length, 4) != 4) {
      perror("fwrite");
      fputs("Unable to send data length to hub.\n", stderr);
    } else if (CH_writen(input, scrambled.bytes.data(), length) != length) {
      perror("fwrite");
      fputs("Unable to send data to hub.\n", stderr);
    } else {
      sent = true;
    }
    close(input);
  }
  const int exited = wait_for(child);
  return sent ? exited : -1;
}

namespace
{

// Wakes the listener through the start service until it takes a TCP
// connection. 0 with *descriptor, or a status.
VL_ERROR_CODE wake_listener(const char *server, const char *service, const sockaddr_in &address,
                            int *descriptor)
{
  int udp = -1;
  while ((udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) < 0) {
    if (errno != EINTR) {
      perror("SOCKET[UDP]");
      return -10;
    }
  }
  while (connect(udp, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
    if (errno != EINTR) {
      perror("CONNECT[UDP]");
      close(udp);
      return -10;
    }
  }
  std::chrono::milliseconds wait{0};
  for (int cycle = 1; cycle <= WAKE_CYCLES;) {
    const VL_ERROR_CODE opened = VLS_open_hub_socket(server, service, 0, descriptor);
    if (opened == 0 || opened == -1) {
      close(udp);
      return opened;
    }
    static const char go[] = "Go!";
    if (send(udp, go, sizeof go, MSG_NOSIGNAL) < 0) {
      if (errno == EINTR)
        continue;
      perror("SEND");
      close(udp);
      return -10;
    }
    // The wait carries over what an early wake-up left of earlier cycles.
    wait += std::chrono::seconds(cycle);
    const auto started = std::chrono::steady_clock::now();
    pollfd wanted{udp, POLLIN | POLLPRI, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(wait.count()));
    wait -= std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - started));
    if (ready < 0) {
      if (errno == EINTR)
        continue;
      perror("SELECT");
      close(udp);
      return -10;
    }
    if (ready > 0) {
      char byte = 0;
      if (recv(udp, &byte, 1, 0) < 0) {
        switch (errno) {
        case EINTR:
          continue;
        case ENETUNREACH:
        case ECONNREFUSED:
        case ECONNRESET:
        case EHOSTUNREACH:
        case EADDRNOTAVAIL:
          close(udp);
          return -101;
        default:
          perror("RECV");
          close(udp);
          return -10;
        }
      }
    }
    ++cycle;
  }
  close(udp);
  return -101;
}

// Hands the scrambled password to a listener through code 606; its answer.
VL_ERROR_CODE send_password(const char *server, const char *service, int *descriptor,
                            const char *password)
{
  XDR *stream = XDR_create(descriptor, XDR_LISTENER_SEND_SIZE, XDR_LISTENER_RECEIVE_SIZE);
  if (stream == nullptr)
    return -13;
  VL_ERROR_CODE result = 0;
  const ScrambledPassword scrambled(password != nullptr ? password : "",
                                    VLS_LISTENER_REMOTE_RELEASE);
  if (VLS_hub_command(*descriptor, VLS_HUB_START_REMOTE) != 0) {
    result = -10;
  } else if (scrambled.length < 0) {
    result = -13;
  } else {
    // A text that may be null: its length + 1, then the string.
    int32_t counted = scrambled.length + 1;
    char *text = const_cast<char *>(scrambled.bytes.data());
    if (XDR_prepare_write(stream) != 0 || !xdr_int(stream, &counted) ||
        !xdr_string(stream, &text, static_cast<u_int>(counted)) || XDR_prepare_read(stream) != 0) {
      result = -88;
    } else if (!xdr_int(stream, &result)) {
      result = VLS_ping_hub(server, service) != 0 ? -10 : -88;
    }
  }
  XDR_destroy(stream, 0);
  return result;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_start_remote_hub(const char *server, const char *service,
                                              const char *password)
{
  bool by_default = false;
  const char *name = VLS_hub_service_name(service, &by_default);
  servent entry{};
  const servent *found = VLS_GetServByName(name, "tcp", &entry, 0);
  if (found == nullptr)
    return -102;
  sockaddr_in address{};
  socklen_t length = 0;
  const VL_ERROR_CODE made =
      VLS_make_inet_socket_addr(static_cast<uint16_t>(found->s_port), server, &address, &length);
  if (made != 0)
    return made;
  int descriptor = -1;
  const VL_ERROR_CODE woken = wake_listener(server, service, address, &descriptor);
  if (woken != 0)
    return woken;
  const VL_ERROR_CODE result = send_password(server, service, &descriptor, password);
  close(descriptor);
  return result;
}
