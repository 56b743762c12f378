// The client's connection by kind, and the outcome told to the parent.
#include "main/svr_channel.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "main/svr_loop.h"
#include "vlm_startup_pipe.h"

namespace
{

constexpr int32_t socket_error = -10;
constexpr int32_t timed_out = -11;

void write_user_name(int write_pipe, const char *name, VLS_ERROR_LOG *log)
{
  if (LO_write_string(write_pipe, name) != 0) {
    VLS_print_vlmerr(log, 0, "Error Writing converted username to Parent\n");
    SV_exit(2);
  }
}

struct ListeningSocket {
  int descriptor = -1;
  std::string path; // kind 2: removed once the wait ends
  ~ListeningSocket()
  {
    if (descriptor >= 0)
      close(descriptor);
    if (!path.empty())
      unlink(path.c_str());
  }
};

// A stale socket file of the worker's own user goes; anything else of
// that name is left alone and refuses the bind.
bool clear_socket_path(const char *path)
{
  struct stat status;
  if (lstat(path, &status) != 0)
    return errno == ENOENT;
  if (!S_ISSOCK(status.st_mode) || status.st_uid != geteuid())
    return false;
  return unlink(path) == 0;
}

// The IPv4 addresses of the client's host name or address text.
std::vector<in_addr_t> client_addresses(const char *host)
{
  std::vector<in_addr_t> found;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *list = nullptr;
  if (!host[0] || getaddrinfo(host, nullptr, &hints, &list) != 0)
    return found;
  for (addrinfo *entry = list; entry; entry = entry->ai_next)
    found.push_back(reinterpret_cast<sockaddr_in *>(entry->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(list);
  return found;
}

bool peer_accepted(const Server_Connection *conn, int client,
                   const std::vector<in_addr_t> &addresses)
{
  if (conn->connection_kind == SV_KIND_UNIX_SOCKET) {
    if (conn->client_pid <= 0)
      return true;
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(client, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.pid == conn->client_pid;
  }
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  if (getpeername(client, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
    return false;
  for (in_addr_t address : addresses)
    if (address == peer.sin_addr.s_addr)
      return true;
  return false;
}

// A TCP connection that has still to present the client's key.
struct Candidate {
  int descriptor = -1;
  size_t received = 0;
  char key[VLS_WORKER_KEY_SIZE] = {};
};

// Connections waiting to present the key at once: a full table drops its
// oldest, so that idle connections cannot keep the client out.
constexpr size_t max_candidates = 8;

// Compares every byte whatever differs first.
bool same_key(const char *presented, const char *expected)
{
  unsigned char difference = 0;
  for (size_t i = 0; i < VLS_WORKER_KEY_SIZE; ++i)
    difference |= static_cast<unsigned char>(presented[i] ^ expected[i]);
  return difference == 0;
}

// The peers accepted at the listening socket and, for TCP, those that have
// still to send the key.
class ClientWait
{
public:
  ClientWait(Server_Connection *conn, int listener) : conn_(conn), listener_(listener)
  {
    if (conn->connection_kind == SV_KIND_TCP_SOCKET)
      addresses_ = client_addresses(conn->client_host);
  }
  ~ClientWait()
  {
    for (Candidate &candidate : candidates_)
      drop(candidate);
  }
  ClientWait(const ClientWait &) = delete;
  ClientWait &operator=(const ClientWait &) = delete;

  enum class Outcome { waiting, taken, interrupted, failed };

  // Waits up to `milliseconds` and serves what came.
  Outcome step(int milliseconds)
  {
    std::vector<pollfd> wanted{{listener_, POLLIN, 0}};
    for (const Candidate &candidate : candidates_)
      wanted.push_back({candidate.descriptor, POLLIN, 0});
    const int ready = poll(wanted.data(), wanted.size(), milliseconds);
    if (ready < 0 && errno == EINTR)
      return Outcome::interrupted;
    if (ready < 0)
      return failure("SELECT");
    // Candidates first, from the last: a dropped one shifts only later ones.
    for (size_t i = candidates_.size(); i-- > 0;)
      if (wanted[i + 1].revents != 0 && read_key(i))
        return Outcome::taken;
    if ((wanted[0].revents & POLLIN) != 0)
      return accept_peer();
    return Outcome::waiting;
  }

private:
  static void drop(Candidate &candidate)
  {
    close(candidate.descriptor);
    explicit_bzero(candidate.key, sizeof candidate.key);
  }

  Outcome failure(const char *step)
  {
    const int error = errno;
    std::perror(step);
    VLS_print_vlmerr(&conn_->error_log, 0, "Errno = %d\n", error);
    return Outcome::failed;
  }

  Outcome accept_peer()
  {
    const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0 && (errno == EINTR || errno == ECONNABORTED))
      return Outcome::waiting;
    if (peer < 0)
      return failure("ACCEPT");
    if (!peer_accepted(conn_, peer, addresses_)) {
      close(peer);
      return Outcome::waiting;
    }
    if (conn_->connection_kind != SV_KIND_TCP_SOCKET) {
      conn_->socket = peer;
      return Outcome::taken;
    }
    if (candidates_.size() == max_candidates) {
      drop(candidates_.front());
      candidates_.erase(candidates_.begin());
    }
    candidates_.push_back({peer});
    return Outcome::waiting;
  }

  // True when candidate i completed the right key and became the client;
  // a wrong key, an end of input or an error drops it.
  bool read_key(size_t i)
  {
    Candidate &candidate = candidates_[i];
    const ssize_t got = recv(candidate.descriptor, candidate.key + candidate.received,
                             VLS_WORKER_KEY_SIZE - candidate.received, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
      return false;
    if (got > 0)
      candidate.received += static_cast<size_t>(got);
    if (got > 0 && candidate.received < VLS_WORKER_KEY_SIZE)
      return false;
    if (got > 0 && same_key(candidate.key, conn_->client_key)) {
      conn_->socket = candidate.descriptor;
      explicit_bzero(candidate.key, sizeof candidate.key);
      explicit_bzero(conn_->client_key, sizeof conn_->client_key);
      candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    VLS_print_vlmerr(&conn_->error_log, 0,
                     "Closed a connection to the client's port without the client's key.\n");
    drop(candidate);
    candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(i));
    return false;
  }

  Server_Connection *conn_;
  int listener_;
  std::vector<in_addr_t> addresses_;
  std::vector<Candidate> candidates_;
};

// Waits for the client; refused peers are closed and the wait goes on for
// the time left. A signal starts the whole wait again.
int32_t wait_for_client(Server_Connection *conn, int listener)
{
  using Clock = std::chrono::steady_clock;
  ClientWait wait(conn, listener);
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(conn->connect_timeout);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    switch (wait.step(static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX)))) {
    case ClientWait::Outcome::taken:
      return 0;
    case ClientWait::Outcome::failed:
      return socket_error;
    case ClientWait::Outcome::interrupted:
      deadline = Clock::now() + std::chrono::seconds(conn->connect_timeout);
      continue;
    case ClientWait::Outcome::waiting:
      if (Clock::now() >= deadline)
        return timed_out;
      continue;
    }
  }
}

int32_t fail_setup(const char *step, int write_pipe, VLS_ERROR_LOG *log)
{
  std::perror(step);
  SF_tell_parent(write_pipe, socket_error, 0, 0, log);
  return socket_error;
}

} // namespace

extern "C" {

int32_t SF_tell_parent(int write_pipe, int32_t status, int32_t port, int32_t extra,
                       VLS_ERROR_LOG *log)
{
  if (LO_write_long(write_pipe, status) != 0) {
    VLS_print_vlmerr(log, 0, "Error Writing Status to Parent\n");
    SV_exit(2);
  }
  if (status != 0)
    return 0;
  if (LO_write_long(write_pipe, port) != 0 || LO_write_long(write_pipe, extra) != 0) {
    VLS_print_vlmerr(log, 0, "Error Writing Port ID to Parent\n");
    SV_exit(2);
  }
  if (LO_write_long(write_pipe, static_cast<int32_t>(getpid())) != 0) {
    VLS_print_vlmerr(log, 0, "Error Writing PID to Parent\n");
    SV_exit(2);
  }
  return 0;
}

VL_ERROR_CODE SF_setup_connection(Server_Connection *conn, int32_t extra, int inherited_socket,
                                  int write_pipe)
{
  VLS_ERROR_LOG *log = &conn->error_log;
  if (conn->connection_kind == SV_KIND_INHERITED_SOCKET) {
    SF_tell_parent(write_pipe, 0, -1, extra, log);
    write_user_name(write_pipe,
                    conn->converted_user_name[0] ? conn->converted_user_name : "null=user", log);
    conn->socket = inherited_socket;
    if (conn->sm_server && SM_shared_mutex_lock(conn->sm_server) == 0)
      SM_shared_mutex_unlock(conn->sm_server);
    return 0;
  }

  ListeningSocket listener;
  int32_t port = 0;
  if (conn->connection_kind == SV_KIND_UNIX_SOCKET) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, SV_UNIX_SOCKET_FORMAT,
                  static_cast<unsigned>(getpid()));
    if (!clear_socket_path(address.sun_path)) {
      errno = EEXIST;
      return fail_setup("BIND", write_pipe, log);
    }
    listener.descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener.descriptor < 0)
      return fail_setup("SOCKET", write_pipe, log);
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + std::strlen(address.sun_path));
    mode_t previous = umask(0111);
    int bound = bind(listener.descriptor, reinterpret_cast<sockaddr *>(&address), length);
    umask(previous);
    if (bound != 0)
      return fail_setup("BIND", write_pipe, log);
    listener.path = address.sun_path;
  } else {
    // Only where the client reached the listener, and only with its key.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (inet_pton(AF_INET, conn->listen_address, &address.sin_addr) != 1 ||
        strnlen(conn->client_key, sizeof conn->client_key) != VLS_WORKER_KEY_SIZE) {
      errno = EINVAL;
      return fail_setup("BIND", write_pipe, log);
    }
    listener.descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener.descriptor < 0)
      return fail_setup("SOCKET", write_pipe, log);
    if (bind(listener.descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
      return fail_setup("BIND", write_pipe, log);
    socklen_t length = sizeof address;
    getsockname(listener.descriptor, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
  }
  if (listen(listener.descriptor, 2) != 0)
    return fail_setup("LISTEN", write_pipe, log);
  SF_tell_parent(write_pipe, 0, port, extra, log);
  write_user_name(write_pipe, conn->converted_user_name, log);
  return wait_for_client(conn, listener.descriptor);
}

VL_ERROR_CODE SV_start_engine(Server_Connection *conn, int write_pipe, int inherited_socket)
{
  if (conn->connection_kind == SV_KIND_SHARED_MEMORY || conn->connection_kind == SV_KIND_MEMORY) {
    SF_tell_parent(write_pipe, 0, 0, 0, &conn->error_log);
    write_user_name(write_pipe, conn->converted_user_name, &conn->error_log);
    return 0;
  }
  VL_ERROR_CODE status = SF_setup_connection(conn, 0, inherited_socket, write_pipe);
  if (status != 0 && conn->socket > 0) {
    close(conn->socket);
    conn->socket = 0;
  }
  return status;
}

} // extern "C"
