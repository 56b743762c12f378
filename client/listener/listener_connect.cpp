// Reaching the listener: addresses, the connection attempts, the
// administrative request and the liveness probe.
#include "listener/listener_connect.h"

#include "vlm_env.h"
#include "vlm_fdio.h"
#include "vlm_listener.h"
#include "vlm_system.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool is_this_host(const char *server)
{
  char name[HOST_NAME_MAX + 1] = {};
  return server != nullptr && gethostname(name, sizeof name - 1) == 0 && strcmp(name, server) == 0;
}

VL_ERROR_CODE connect_attempts(const sockaddr *address, socklen_t length, bool over_unix,
                               int attempts, int *descriptor)
{
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const int fd = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      perror("SOCKET");
      return -10;
    }
    if (connect(fd, address, length) == 0) {
      *descriptor = fd;
      return 0;
    }
    const int error = errno;
    close(fd);
    const bool last = attempt == attempts;
    switch (error) {
    case ECONNRESET:
      return -101;
    case ECONNREFUSED:
      if (!over_unix || last)
        return -101;
      sleep(1);
      break;
    case ETIMEDOUT:
      if (last) {
        errno = error;
        perror("CONNECT");
        return -1;
      }
      break;
    case EINTR:
      break;
    default:
      errno = error;
      perror("CONNECT");
      return -1;
    }
  }
  return -101; // the last attempt was interrupted
}

} // namespace

// A socket in a shared folder is trusted only when it is a socket of root,
// of the real user or of the owner of the home folder (the user that starts
// listeners and workers); anyone else could have planted it.
bool VLS_is_trusted_socket(const char *path)
{
  struct stat info {
  };
  if (lstat(path, &info) != 0 || !S_ISSOCK(info.st_mode))
    return false;
  if (info.st_uid == 0 || info.st_uid == getuid())
    return true;
  const char *home = VLS_getenv("VLMHOME");
  struct stat home_info {
  };
  return home != nullptr && stat(home, &home_info) == 0 && info.st_uid == home_info.st_uid;
}

int16_t VLS_hub_attempts()
{
  const char *text = VLS_getenv("VLMATTEMPTS");
  if (text == nullptr)
    return VLS_LISTENER_ATTEMPTS;
  const long value = strtol(text, nullptr, 0);
  if (value <= 0)
    return VLS_LISTENER_ATTEMPTS;
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value);
}

const char *VLS_hub_service_name(const char *service, bool *by_default)
{
  *by_default = false;
  if (service != nullptr && *service != '\0')
    return service;
  const char *instance = VLS_getenv("VLMINSTANCE");
  if (instance != nullptr && *instance != '\0')
    return instance;
  *by_default = true;
  return VLS_LISTENER_DEFAULT_SERVICE;
}

VL_ERROR_CODE VLS_open_hub_socket_in(const char *folder, const char *server, const char *service,
                                     int32_t unix_allowed, int *descriptor)
{
  if (descriptor == nullptr)
    return -65;
  bool by_default = false;
  const std::string name = VLS_hub_service_name(service, &by_default);
  const int attempts = VLS_hub_attempts();

  servent entry{};
  uint16_t port = 0;
  if (const servent *found = VLS_GetServByName(name.c_str(), "tcp", &entry, 0))
    port = static_cast<uint16_t>(found->s_port);
  else if (by_default)
    port = htons(VLS_LISTENER_DEFAULT_PORT);
  else
    return -102;

  sockaddr_in inet{};
  socklen_t inet_length = 0;
  const VL_ERROR_CODE made = VLS_make_inet_socket_addr(port, server, &inet, &inet_length);
  if (made != 0)
    return made;

  if (unix_allowed != 0 && is_this_host(server)) {
    const std::string path = std::string(folder) + "/s." + name + ".hub";
    sockaddr_un local{};
    socklen_t local_length = 0;
    if (VLS_is_trusted_socket(path.c_str()) &&
        VLS_make_unix_socket_addr(path.c_str(), &local, &local_length) == 0)
      return connect_attempts(reinterpret_cast<sockaddr *>(&local), local_length, true, attempts,
                              descriptor);
  }
  return connect_attempts(reinterpret_cast<sockaddr *>(&inet), inet_length, false, attempts,
                          descriptor);
}

extern "C" VL_ERROR_CODE VLS_open_hub_socket(const char *server, const char *service,
                                             int32_t unix_allowed, int *descriptor)
{
  return VLS_open_hub_socket_in(VLS_HUB_SOCKET_FOLDER, server, service, unix_allowed, descriptor);
}

extern "C" VL_ERROR_CODE VLS_connect_to_hub(const char *server, const char *service,
                                            int *descriptor)
{
  return VLS_open_hub_socket(server, service, 1, descriptor);
}

extern "C" VL_ERROR_CODE VLS_make_unix_socket_addr(const char *path, sockaddr_un *address,
                                                   socklen_t *length)
{
  const size_t size = strlen(path);
  if (size >= sizeof address->sun_path)
    return -1;
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  memcpy(address->sun_path, path, size);
  *length = static_cast<socklen_t>(sizeof address->sun_family + size);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_make_inet_socket_addr(uint16_t port, const char *host,
                                                   sockaddr_in *address, socklen_t *length)
{
  if (host == nullptr)
    return -100;
  in_addr parsed{};
  const hostent *entry = nullptr;
  if (inet_aton(host, &parsed) == 0) {
    entry = VLS_GetHostByName(host);
    if (entry == nullptr)
      return -100;
  } else if (VLS_getenv("VLMNOIPTEST") == nullptr) {
    entry = VLS_GetHostByAddr(&parsed);
    if (entry == nullptr)
      return -100;
  }
  if (entry != nullptr) {
    if (entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr)
      return -100;
    memcpy(&parsed, entry->h_addr_list[0], sizeof parsed);
  }
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_port = port;
  address->sin_addr = parsed;
  *length = sizeof(sockaddr_in);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_make_socket_inheritable(int *descriptor)
{
  const int flags = fcntl(*descriptor, F_GETFD);
  if (flags >= 0)
    fcntl(*descriptor, F_SETFD, flags & ~FD_CLOEXEC);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_hub_command(int descriptor, int32_t code)
{
  char empty[] = "";
  req4io request{};
  request.kind = -1;
  request.sysname = request.nodename = request.database = empty;
  request.user_info.user = request.user_info.password = empty;
  request.release =
      code == VLS_HUB_START_REMOTE ? VLS_LISTENER_REMOTE_RELEASE : VLS_LISTENER_CLIENT_RELEASE;
  const VL_ERROR_CODE sent = VLS_send_xdr_request(descriptor, &request);
  if (sent != 0)
    return sent;
  char word[4];
  XDR xdrs;
  xdrmem_create(&xdrs, word, sizeof word, XDR_ENCODE);
  xdr_int(&xdrs, &code);
  xdr_destroy(&xdrs);
  return CH_writen(descriptor, word, 4) == 4 ? 0 : -10;
}

extern "C" VL_ERROR_CODE VLS_get_admin_command(int descriptor, int32_t *code)
{
  char word[4];
  if (code == nullptr)
    return -65;
  if (CH_readn(descriptor, word, 4) != 4)
    return -10;
  XDR xdrs;
  xdrmem_create(&xdrs, word, sizeof word, XDR_DECODE);
  xdr_int(&xdrs, code);
  xdr_destroy(&xdrs);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_ping_hub(const char *server, const char *service)
{
  int descriptor = -1;
  const VL_ERROR_CODE connected = VLS_connect_to_hub(server, service, &descriptor);
  if (connected != 0)
    return connected;
  const VL_ERROR_CODE sent = VLS_hub_command(descriptor, VLS_HUB_PING);
  close(descriptor);
  return sent;
}
