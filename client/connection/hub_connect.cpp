// Reaching a worker through the listener: both logins, the old-protocol
// retry, the listener's answer and the worker link it names.
#include "connection/connection_create.h"
#include "listener/listener_connect.h"
#include "vlm_fdio.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE bad_login_user = -9;
constexpr VL_ERROR_CODE not_supported = -88;
constexpr int32_t refused_empty_user = 5;

void copy_text(char *field, size_t size, const char *text)
{
  const size_t length = std::min(strnlen(text, size - 1), size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

VL_ERROR_CODE link_failed(VL_ERROR *error, const char *what)
{
  perror(what);
  error->vlm_error = network_error;
  return network_error;
}

// The one-time key of a mode 3 answer, taken out of its second message
// (no error text on success) and wiped when done with.
struct WorkerKey {
  std::string text;
  explicit WorkerKey(open_res &answer)
  {
    if (answer.status != 0 || answer.mode != VLS_HUB_MODE_TCP)
      return;
    text.assign(answer.message2, strnlen(answer.message2, sizeof answer.message2));
    explicit_bzero(answer.message2, sizeof answer.message2);
  }
  ~WorkerKey()
  {
    explicit_bzero(text.data(), text.size());
  }
  WorkerKey(const WorkerKey &) = delete;
  WorkerKey &operator=(const WorkerKey &) = delete;
};

// Mode 3: the worker's TCP port on the server host; the key goes first.
VL_ERROR_CODE connect_tcp_worker(const char *server, int32_t port, const WorkerKey &key,
                                 VL_ERROR *error, int *worker)
{
  sockaddr_in address{};
  socklen_t length = 0;
  const VL_ERROR_CODE made =
      VLS_make_inet_socket_addr(htons(static_cast<uint16_t>(port)), server, &address, &length);
  if (made != 0) {
    error->vlm_error = made;
    return made;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return link_failed(error, "SOCKET");
  const int key_size = static_cast<int>(key.text.size());
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
      CH_writen(fd, key.text.data(), key_size) != key_size) {
    const int failure = errno;
    close(fd);
    errno = failure;
    return link_failed(error, "CLNT CAN'T CONNECT TO SRVR");
  }
  *worker = fd;
  return 0;
}

// Both logins on a new listener socket; one retry as an old client when
// the listener does not understand the first. *listener stays open on
// success.
VL_ERROR_CODE log_in(const char *folder, const VL_CONNECTION *connection, const char *server,
                     const char *instance, const char *database, int32_t *old_protocol,
                     const char *connection_id, int32_t *suffix_number, char *suffix_word,
                     int *listener)
{
  for (int32_t old = 0; old <= 1; ++old) {
    if (const VL_ERROR_CODE status = VLS_open_hub_socket_in(folder, server, instance, 1, listener);
        status != 0)
      return status;
    const VL_ERROR_CODE status = VLS_hub_login(connection, *listener, database, old, connection_id,
                                               suffix_number, suffix_word);
    if (status == 0) {
      *old_protocol = old;
      return 0;
    }
    close(*listener);
    *listener = -1;
    if (status != not_supported || old == 1)
      return status;
  }
  return not_supported;
}

} // namespace

VL_ERROR_CODE VLS_connect_worker_socket(const char *folder, int32_t pid, VL_ERROR *error,
                                        int *worker)
{
  const std::string path =
      std::string(folder) + "/s." + std::to_string(static_cast<uint32_t>(pid)) + ".comm";
  sockaddr_un address{};
  socklen_t length = 0;
  if (VLS_make_unix_socket_addr(path.c_str(), &address, &length) != 0) {
    errno = ENAMETOOLONG;
    return link_failed(error, "CLNT CAN'T CONNECT TO SRVR");
  }
  const int attempts = VLS_hub_attempts();
  for (int attempt = 1;; ++attempt) {
    struct stat info {
    };
    if (lstat(path.c_str(), &info) == 0 && !VLS_is_trusted_socket(path.c_str())) {
      std::fprintf(stderr, "CLNT CAN'T CONNECT TO SRVR: %s is not a socket of a trusted user\n",
                   path.c_str());
      error->vlm_error = network_error;
      return network_error;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
      return link_failed(error, "SOCKET");
    if (connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0) {
      *worker = fd;
      return 0;
    }
    const int failure = errno;
    close(fd);
    errno = failure;
    if (failure != ECONNREFUSED || attempt >= attempts)
      return link_failed(error, "CLNT CAN'T CONNECT TO SRVR");
    sleep(1);
  }
}

VL_ERROR_CODE VLS_hub_connect(const char *socket_folder, VL_CONNECTION *connection,
                              const char *server, const char *instance, const char *database,
                              VL_ERROR *error, int32_t *old_protocol, int32_t *shared_memory,
                              const char *connection_id, int *worker)
{
  int listener = -1;
  int32_t suffix_number = 0;
  char suffix_word[VLS_HUB_SUFFIX_WORD_SIZE] = {};
  *old_protocol = 0;
  if (const VL_ERROR_CODE status =
          log_in(socket_folder, connection, server, instance, database, old_protocol, connection_id,
                 &suffix_number, suffix_word, &listener);
      status != 0)
    return status;

  open_res answer{};
  const VL_ERROR_CODE read = VLS_retrieve_xdr_result(listener, &answer);
  const WorkerKey key(answer);
  if (suffix_number == refused_empty_user && suffix_word[0] != '\0' &&
      (connection->user[0] == '\0' || connection->user[0] == '\\')) {
    close(listener);
    return bad_login_user;
  }
  if (read != 0) {
    close(listener);
    return network_error;
  }
  error->vlm_error = answer.error;
  error->ext_error = answer.ext_error;
  copy_text(error->err_msg1, sizeof error->err_msg1, answer.message1);
  copy_text(error->err_msg2, sizeof error->err_msg2, answer.message2);
  if (answer.status != 0) {
    close(listener);
    error->vlm_error = answer.status;
    return answer.status;
  }
  connection->server_pid = answer.server_pid;
  connection->use_xdr = answer.xdr;

  switch (answer.mode) {
  case VLS_HUB_MODE_SAME_SOCKET:
    *worker = listener;
    return 0;
  case VLS_HUB_MODE_UNIX_SOCKET:
    close(listener);
    return VLS_connect_worker_socket(socket_folder, answer.server_pid, error, worker);
  case VLS_HUB_MODE_TCP:
    close(listener);
    return connect_tcp_worker(server, answer.port, key, error, worker);
  case VLS_HUB_MODE_SHARED_MEM:
    // Kept for the shared-memory link; the connection closes it.
    *shared_memory = 1;
    *worker = listener;
    return 0;
  default:
    close(listener);
    std::fprintf(stderr, "Unknown worker mode %d in the listener's answer\n", answer.mode);
    error->vlm_error = network_error;
    return network_error;
  }
}

VL_ERROR_CODE VLS_connect_server(const char *socket_folder, VL_CONNECTION *connection,
                                 const char *server, const char *instance, const char *database,
                                 const char *dbms_name, VL_ERROR *error, int32_t *old_protocol,
                                 int32_t *shared_memory, const char *connection_id, int32_t direct,
                                 int *worker)
{
  if (direct != 0) {
    *worker = 0; // no socket: the in-memory channel made before
    return VLS_direct_connect(connection, server, instance, database, dbms_name, error,
                              old_protocol, shared_memory, connection_id);
  }
  return VLS_hub_connect(socket_folder, connection, server, instance, database, error, old_protocol,
                         shared_memory, connection_id, worker);
}
