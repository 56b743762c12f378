// vlmhub HOME SERVICE: the listener. Reads the administrator's scrambled
// password from standard input (a 4-byte length, then the bytes), listens
// on the service's TCP port and on "/tmp/s.<service>.hub", goes into the
// background, starts a worker for each client that logs in and answers the
// administrative requests through the administrator's instance. SIGTERM
// (or the shut-down command) ends it, its workers and its FIFOs.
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
#include "vlm_password.h"
#include "vlm_subprograms.h"

namespace
{

constexpr int32_t hub_release = 91003;

volatile sig_atomic_t stop_requested = 0;

void on_terminate(int)
{
  stop_requested = 1;
}

// The administrator's password: a 4-byte length, then the bytes scrambled
// for the listener's release. Empty when none was given.
struct Password {
  std::vector<char> plain;
  ~Password()
  {
    if (!plain.empty())
      explicit_bzero(plain.data(), plain.size());
  }
};

bool read_password(Password &password)
{
  int32_t length = 0;
  if (fread(&length, sizeof length, 1, stdin) != 1 || length < 0 || length > 4096)
    return false;
  if (length == 0)
    return true;
  std::vector<char> scrambled(static_cast<size_t>(length) + 1, '\0');
  const bool read =
      fread(scrambled.data(), 1, static_cast<size_t>(length), stdin) == static_cast<size_t>(length);
  password.plain.assign(scrambled.size(), '\0');
  uint32_t stamp = 0;
  const bool unscrambled =
      read && VLS_string_unpack(scrambled.data(), hub_release, password.plain.data(), &stamp) >= 0;
  explicit_bzero(scrambled.data(), scrambled.size());
  return unscrambled;
}

// The listener's log, "etc/vlmhub_<service>.log" under the home folder,
// when that folder exists and the service is a plain name.
int open_log(const HubSettings &settings)
{
  if (settings.service.find('/') != std::string::npos ||
      settings.service.find("..") != std::string::npos)
    return -1;
  const std::string path = settings.home + "/etc/vlmhub_" + settings.service + ".log";
  return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// The FIFO folder: a fresh private folder under $TMPDIR, else /tmp.
std::string make_fifo_folder()
{
  const char *base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vlmhub.XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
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
  Password password;
  if (!read_password(password)) {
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
  const std::string fifo_folder = make_fifo_folder();
  if (fifo_folder.empty()) {
    std::perror("vlmhub: FIFO folder");
    return 1;
  }
  const char *folder = fifo_folder.c_str();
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
  // The administrator's instance, made in the process that uses it.
  HubAdmin admin;
  if (!password.plain.empty() && !hub_admin_open(admin, password.plain.data(), settings.service))
    std::fputs("vlmhub: the administrator's password was refused\n", stderr);
  if (!password.plain.empty())
    explicit_bzero(password.plain.data(), password.plain.size());
  const int log = open_log(settings);
  hub_workers_log_to(log);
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
  while (!stop_requested && !admin.stop_requested) {
    if (poll(listening, 2, 500) <= 0)
      continue;
    for (int i = 0; i < 2; ++i) {
      if (!(listening[i].revents & POLLIN))
        continue;
      const int client = accept4(listening[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      hub_serve_client(settings, admin, client, i == 1);
      close(client);
    }
  }
  hub_stop_workers();
  SubPrograms_End();
  hub_admin_close(admin);
  hub_workers_log_to(-1);
  if (log >= 0)
    close(log);
  rmdir(folder);
  close(tcp);
  close(local);
  unlink(unix_path.c_str());
  return 0;
}
