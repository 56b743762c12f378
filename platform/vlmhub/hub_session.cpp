#include "hub_session.h"

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "hub_workers.h"
#include "vlm_fdio.h"
#include "vlm_listener.h"
#include "vlm_startup_pipe.h"
#include "vlm_subprograms.h"

namespace
{

constexpr int32_t hub_release = 91003;
constexpr int32_t old_client_release = 3020;
constexpr int32_t login_kind_native = 5;
constexpr int32_t login_kind_xdr = 0;
constexpr int32_t admin_kind = -1;
// The remote start (administrative code 606) is not served here.
constexpr int32_t remote_start_release = 83001;
constexpr int32_t worker_wait_seconds = 60;
constexpr int32_t network_error = -10;
// What a worker answers a write refused while the instance is read-only.
constexpr int32_t read_only_status = -302;

bool read_exactly(int descriptor, void *bytes, size_t count)
{
  return CH_readn(descriptor, bytes, static_cast<int>(count)) == static_cast<int>(count);
}

bool write_word(int descriptor, uint32_t value)
{
  const uint32_t word = htonl(value);
  return send(descriptor, &word, sizeof word, MSG_NOSIGNAL) == sizeof word;
}

// A login request: its length, then its XDR body. False for anything that
// is not one.
bool read_login(int descriptor, req4io &request)
{
  uint32_t length = 0;
  if (!read_exactly(descriptor, &length, sizeof length))
    return false;
  length = ntohl(length);
  if (length == 0 || length > VLS_LISTENER_REQUEST_SIZE)
    return false;
  char body[VLS_LISTENER_REQUEST_SIZE];
  if (!read_exactly(descriptor, body, length))
    return false;
  XDR xdrs;
  xdrmem_create(&xdrs, body, length, XDR_DECODE);
  const bool decoded = xdr_req4io(&xdrs, &request) != 0;
  xdr_destroy(&xdrs);
  return decoded;
}

void free_login(req4io &request)
{
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_req4io), reinterpret_cast<char *>(&request));
  request = req4io{};
}

bool send_answer(int descriptor, open_res &answer)
{
  char body[VLS_LISTENER_REPLY_SIZE];
  XDR xdrs;
  xdrmem_create(&xdrs, body, sizeof body, XDR_ENCODE);
  const bool encoded = xdr_open_res(&xdrs, &answer) != 0;
  const u_int size = xdr_getpos(&xdrs);
  xdr_destroy(&xdrs);
  return encoded && write_word(descriptor, size) &&
         send(descriptor, body, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

void put_message(char *field, const std::string &text)
{
  const size_t length = std::min(text.size(), size_t(VLS_LISTENER_MESSAGE_SIZE - 1));
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

bool login_accepted(const req4io &request)
{
  return (request.kind == login_kind_native || request.kind == login_kind_xdr) &&
         request.release != old_client_release;
}

std::string peer_address(int client)
{
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  char text[INET_ADDRSTRLEN] = "";
  if (getpeername(client, reinterpret_cast<sockaddr *>(&peer), &length) == 0)
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  return text;
}

int32_t peer_pid(int client)
{
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return 0;
  return credentials.pid;
}

struct WorkerPipes {
  int from_worker = -1; // the worker writes its argument 7, the client-to-server FIFO
  int to_worker = -1;
  ~WorkerPipes()
  {
    if (from_worker >= 0)
      close(from_worker);
    if (to_worker >= 0)
      close(to_worker);
  }
};

bool write_start_parameters(int fd, const req4io &login, const HubSettings &settings, int32_t kind,
                            int32_t client_pid)
{
  return LO_write_string(fd, login.user_info.password) == 0 && LO_write_long(fd, kind) == 0 &&
         LO_write_long(fd, login.kind == login_kind_xdr ? 1 : 0) == 0 &&
         LO_write_string(fd, settings.home.c_str()) == 0 && LO_write_long(fd, client_pid) == 0 &&
         LO_write_long(fd, 0) == 0 && LO_write_string(fd, settings.service.c_str()) == 0 &&
         LO_write_long(fd, read_only_status) == 0 &&
         LO_write_long(fd, static_cast<int32_t>(time(nullptr))) == 0 &&
         LO_write_string(fd, login.sysname) == 0 && LO_write_string(fd, login.nodename) == 0;
}

// Starts the worker, hands it the start parameters and reads its report
// into the answer.
void start_worker(const HubSettings &settings, const req4io &login, int client, bool unix_peer,
                  open_res &answer)
{
  const int32_t kind = unix_peer ? 2 : 3;
  const std::string host = unix_peer ? "localhost" : peer_address(client);
  const std::string program = settings.home + "/bin/vlmworker";
  WorkerPipes pipes;
  const int32_t pid = SubPrograms_StartProgram(
      0, 0, program.c_str(), &pipes.from_worker, &pipes.to_worker, 0, 5, settings.service.c_str(),
      host.c_str(), login.database, login.user_info.user, "0");
  answer.status = network_error;
  if (pid <= 0)
    return;
  hub_worker_started(pid);
  if (!write_start_parameters(pipes.to_worker, login, settings, kind,
                              unix_peer ? peer_pid(client) : 0) ||
      LO_wait_for_client(pipes.from_worker, pid, worker_wait_seconds) != 1)
    return;
  int32_t status = 0;
  if (LO_read_long(pipes.from_worker, &status) != 0)
    return;
  answer.status = status;
  answer.error = status;
  if (status == -51) {
    char text[LO_STRING_SIZE] = "";
    LO_read_long(pipes.from_worker, &answer.ext_error);
    if (LO_read_string(pipes.from_worker, text) == 0)
      put_message(answer.message1, text);
    if (LO_read_string(pipes.from_worker, text) == 0)
      put_message(answer.message2, text);
  }
  if (status != 0)
    return;
  int32_t port = 0, extra = 0, worker_pid = 0;
  char user[LO_STRING_SIZE] = "";
  if (LO_read_long(pipes.from_worker, &port) != 0 || LO_read_long(pipes.from_worker, &extra) != 0 ||
      LO_read_long(pipes.from_worker, &worker_pid) != 0 ||
      LO_read_string(pipes.from_worker, user) != 0) {
    answer.status = network_error;
    return;
  }
  answer.server_pid = worker_pid;
  answer.port = port;
  answer.mode = unix_peer ? VLS_HUB_MODE_UNIX_SOCKET : VLS_HUB_MODE_TCP;
  answer.xdr = login.kind == login_kind_xdr ? 1 : 0;
}

} // namespace

void hub_serve_client(const HubSettings &settings, HubAdmin &admin, int client, bool unix_peer)
{
  req4io login{};
  const bool read = read_login(client, login);
  if (read && login.kind == admin_kind && login.release != remote_start_release) {
    free_login(login);
    int32_t code = 0;
    if (VLS_get_admin_command(client, &code) == 0)
      hub_serve_admin(admin, settings.home, client, code);
    return;
  }
  if (!read || !login_accepted(login)) {
    write_word(client, 1); // not understood
    free_login(login);
    return;
  }
  free_login(login);
  open_res first{};
  first.release = hub_release;
  put_message(first.message1, "NLS_LANG");
  if (!send_answer(client, first) || !read_login(client, login)) {
    free_login(login);
    return;
  }
  open_res second{};
  start_worker(settings, login, client, unix_peer, second);
  free_login(login);
  send_answer(client, second);
}
