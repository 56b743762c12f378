// vlmhub HOME SERVICE: the listener. Reads the administrator's scrambled
// password from standard input (a 4-byte length, then the bytes), listens
// on the service's TCP port (on the loopback address unless VLMHUB_ADDRESS
// says otherwise) and on "/tmp/s.<service>.hub", goes into the background,
// serves each connection on a thread of its own (a login starts a worker
// for the client; administrative requests go through the administrator's
// instance) and ends, with its workers and its FIFOs, on SIGTERM or the
// shut-down command.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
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
#include <unistd.h>
#include <vector>

#include "hub_clients.h"
#include "hub_log.h"
#include "hub_session.h"
#include "hub_shared_files.h"
#include "hub_workers.h"
#include "vlm_password.h"
#include "vlm_subprograms.h"

namespace
{

constexpr int32_t hub_release = 91003;
constexpr int listen_backlog = 64;
// How long the workers have to end after the listener asked them to.
constexpr int32_t worker_end_seconds = 5;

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

// A service name that can be part of a file name.
bool plain_name(const std::string &service)
{
  return !service.empty() && service.find('/') == std::string::npos &&
         service.find("..") == std::string::npos;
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
int bind_tcp(const std::string &address_text, int port)
{
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address_text.c_str(), &address.sin_addr);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "vlmhub: %s port %d: %s\n", address_text.c_str(), port,
                 std::strerror(errno));
    if (fd >= 0)
      close(fd);
    return -1;
  }
  return fd;
}

// What keeps `home` from serving as the listener's home folder: it must be
// a folder with the worker program in bin and an etc folder for the logs.
// Empty when nothing does.
std::string unfit_home(const std::string &home)
{
  struct stat status {
  };
  if (stat(home.c_str(), &status) != 0)
    return "the home folder " + home + " does not exist";
  if (!S_ISDIR(status.st_mode))
    return "the home folder " + home + " is not a folder";
  if (access((home + "/bin/vlmworker").c_str(), X_OK) != 0)
    return "the home folder " + home + " holds no worker program bin/vlmworker";
  if (stat((home + "/etc").c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    return "the home folder " + home + " holds no etc folder for the logs";
  return {};
}

// Standard streams no longer tie the starter: everything goes to the log.
void detach_standard_streams()
{
  const int null_device = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null_device < 0)
    return;
  dup2(null_device, STDIN_FILENO);
  dup2(null_device, STDOUT_FILENO);
  dup2(null_device, STDERR_FILENO);
  close(null_device);
}

void handle_signals()
{
  struct sigaction action {
  };
  action.sa_handler = on_terminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// Accepts on both sockets until asked to stop; each connection is served on
// a thread of its own within its deadline.
void serve(const HubSettings &settings, HubAdmin &admin, int tcp, int local)
{
  HubContext context{settings, admin};
  HubClients clients(4 * settings.max_logins);
  pollfd listening[2] = {{tcp, POLLIN, 0}, {local, POLLIN, 0}};
  while (!stop_requested && !admin.stop_requested) {
    const auto next = clients.tend();
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - HubClients::Clock::now());
    if (poll(listening, 2, static_cast<int>(std::max<int64_t>(wait.count(), 0))) <= 0)
      continue;
    for (int i = 0; i < 2; ++i) {
      if (!(listening[i].revents & POLLIN))
        continue;
      const int client = accept4(listening[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0)
        continue;
      const auto deadline = HubClients::Clock::now() + std::chrono::seconds(settings.login_timeout);
      if (!clients.serve(client, i == 1, deadline,
                         [&context](HubClient &served) { hub_serve_client(context, served); }))
        close(client); // at the bound: refused at once
    }
  }
  clients.stop();
}

} // namespace

constexpr const char *help =
    "usage: vlmhub HOME SERVICE\n"
    "The listener: starts a worker for each client login and serves the administrative\n"
    "requests. It goes into the background once it listens; SIGTERM ends it with its\n"
    "workers.\n"
    "  HOME     its home folder: bin/vlmworker, etc/ for the logs (vlmhub_SERVICE.log of\n"
    "           the listener, vlm_SERVICE.log of its workers), lib/ for plug-ins\n"
    "  SERVICE  a TCP port, or a service name of the system's services list; it also\n"
    "           listens on the Unix socket /tmp/s.SERVICE.hub\n"
    "Standard input: the administrator's password scrambled for the listener (a 4-byte\n"
    "length, then the bytes; a length of 0 for none: then administrative requests are\n"
    "refused). Its workers reach the database through the libpq settings (PGHOST,\n"
    "PGPORT, PGDATABASE, PGPASSFILE) of its environment.\n"
    "Settings (environment): VLMHUB_ADDRESS, the IPv4 address of the TCP port\n"
    "(127.0.0.1); VLMHUB_LOGIN_TIMEOUT, seconds a connection has for its login (10);\n"
    "VLMHUB_MAX_LOGINS, logins sending their requests at once (16); workers start in\n"
    "the order of the logins, two at a time.\n"
    "Answers: nothing once it listens; a reason on standard error when it cannot start.\n"
    "Exit status: 0 once it listens in the background; 1 when it cannot start.\n";

int main(int argc, char **argv)
{
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(help, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fputs("usage: vlmhub HOME SERVICE (--help)\n", stderr);
    return 1;
  }
  HubSettings settings;
  std::string problem;
  if (!hub_settings_read(argv[1], argv[2], settings, problem)) {
    std::fprintf(stderr, "vlmhub: %s\n", problem.c_str());
    return 1;
  }
  if (!plain_name(settings.service)) {
    std::fprintf(stderr, "vlmhub: the service \"%s\" is not a plain name\n",
                 settings.service.c_str());
    return 1;
  }
  if (const std::string unfit = unfit_home(settings.home); !unfit.empty()) {
    std::fprintf(stderr, "vlmhub: %s\n", unfit.c_str());
    return 1;
  }
  Password password;
  if (!read_password(password)) {
    std::fputs("vlmhub: no password on standard input\n", stderr);
    return 1;
  }
  const int port = service_port(settings.service);
  if (port <= 0) {
    std::fprintf(stderr, "vlmhub: no TCP port for the service \"%s\"\n", settings.service.c_str());
    return 1;
  }
  hub_log_open(settings.home, settings.service);
  const std::string unix_path = "/tmp/s." + settings.service + ".hub";
  const int tcp = bind_tcp(settings.address, port);
  const int local = tcp >= 0 ? hub_bind_unix(unix_path) : -1;
  const std::string fifo_folder = local >= 0 ? hub_make_fifo_folder(settings.service) : "";
  if (fifo_folder.empty()) {
    if (local >= 0)
      unlink(unix_path.c_str());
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
  if (listen(tcp, listen_backlog) != 0 || listen(local, listen_backlog) != 0) {
    unlink(unix_path.c_str());
    rmdir(fifo_folder.c_str());
    return 1;
  }
  // The administrator's instance, made in the process that uses it.
  HubAdmin admin;
  if (!password.plain.empty() && !hub_admin_open(admin, password.plain.data(), settings.service)) {
    std::fputs("vlmhub: the administrator's password was refused\n", stderr);
    hub_log("The administrator's password was refused: no administration through this listener.");
  }
  if (!password.plain.empty())
    explicit_bzero(password.plain.data(), password.plain.size());
  detach_standard_streams();
  handle_signals();
  if (SubPrograms_Initialize(fifo_folder.c_str(), settings.service.c_str(), hub_worker_ended) !=
      0) {
    rmdir(fifo_folder.c_str());
    unlink(unix_path.c_str());
    return 1;
  }
  hub_log("Listening on " + settings.address + " port " + std::to_string(port) + " and " +
          unix_path + ".");
  serve(settings, admin, tcp, local);
  hub_end_workers(worker_end_seconds);
  SubPrograms_End();
  hub_admin_close(admin);
  hub_log("Stopped.");
  hub_log_close();
  rmdir(fifo_folder.c_str());
  close(tcp);
  close(local);
  unlink(unix_path.c_str());
  return 0;
}
