// vlmhub HOME SERVICE: the listener. Reads the administrator's scrambled
// password from standard input (a 4-byte length, then the bytes), listens
// on the service's TCP port and on "/tmp/s.<service>.hub", goes into the
// background and starts a worker for each client that logs in. SIGTERM
// ends it, its workers and its FIFOs.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "hub_session.h"
#include "hub_workers.h"
#include "vlm_subprograms.h"

namespace
{

volatile sig_atomic_t stop_requested = 0;

void on_terminate(int)
{
  stop_requested = 1;
}

// Reads and wipes the password: the workers get each client's own.
bool read_password()
{
  int32_t length = 0;
  if (fread(&length, sizeof length, 1, stdin) != 1 || length < 0 || length > 4096)
    return false;
  std::vector<char> bytes(static_cast<size_t>(length));
  const bool read = length == 0 || fread(bytes.data(), 1, bytes.size(), stdin) == bytes.size();
  if (!bytes.empty())
    explicit_bzero(bytes.data(), bytes.size());
  return read;
}

int service_port(const std::string &service)
{
  char *end = nullptr;
  const long number = std::strtol(service.c_str(), &end, 10);
  if (*end == '\0' && number > 0 && number < 65536)
    return static_cast<int>(number);
  const servent *entry = getservbyname(service.c_str(), "tcp");
  return entry ? ntohs(static_cast<uint16_t>(entry->s_port)) : -1;
}

// Bound, not yet listening: listen() runs in the background process, so
// that its peers see that process.
int bind_tcp(int port)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    if (fd >= 0)
      close(fd);
    return -1;
  }
  return fd;
}

// A stale socket of this user is replaced; any other file refuses.
int bind_unix(const std::string &path)
{
  struct stat status;
  if (lstat(path.c_str(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode) || status.st_uid != geteuid() || unlink(path.c_str()) != 0)
      return -1;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) {
    if (fd >= 0)
      close(fd);
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const mode_t previous = umask(0111);
  const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  umask(previous);
  if (!bound) {
    close(fd);
    return -1;
  }
  return fd;
}

} // namespace

int main(int argc, char **argv)
{
  if (argc != 3) {
    std::fputs("usage: vlmhub HOME SERVICE\n", stderr);
    return 1;
  }
  HubSettings settings{argv[1], argv[2]};
  if (!read_password()) {
    std::fputs("vlmhub: no password on standard input\n", stderr);
    return 1;
  }
  const int port = service_port(settings.service);
  const std::string unix_path = "/tmp/s." + settings.service + ".hub";
  const int tcp = port > 0 ? bind_tcp(port) : -1;
  const int local = bind_unix(unix_path);
  if (tcp < 0 || local < 0) {
    std::perror("vlmhub: listen");
    return 1;
  }
  char folder[] = "/tmp/vlmhub.XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("vlmhub: FIFO folder");
    return 1;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("vlmhub: fork");
    return 1;
  }
  if (child > 0)
    return 0; // the listener runs on in the background
  setsid();
  if (listen(tcp, 16) != 0 || listen(local, 16) != 0) {
    unlink(unix_path.c_str());
    rmdir(folder);
    return 1;
  }
  // Standard streams no longer tie the starter: workers log to their files.
  const int null_device = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_device >= 0) {
    dup2(null_device, STDIN_FILENO);
    dup2(null_device, STDOUT_FILENO);
    dup2(null_device, STDERR_FILENO);
    close(null_device);
  }
  struct sigaction action {
  };
  action.sa_handler = on_terminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  if (SubPrograms_Initialize(folder, settings.service.c_str(), hub_worker_ended) != 0) {
    rmdir(folder);
    return 1;
  }
  pollfd listening[2] = {{tcp, POLLIN, 0}, {local, POLLIN, 0}};
  while (!stop_requested) {
    if (poll(listening, 2, 500) <= 0)
      continue;
    for (int i = 0; i < 2; ++i) {
      if (!(listening[i].revents & POLLIN))
        continue;
      const int client = accept4(listening[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      hub_serve_client(settings, client, i == 1);
      close(client);
    }
  }
  hub_stop_workers();
  SubPrograms_End();
  rmdir(folder);
  close(tcp);
  close(local);
  unlink(unix_path.c_str());
  return 0;
}
