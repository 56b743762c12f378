#include "bench_listener.h"

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "bench_login.h"
#include "vlm_free_port.h"
#include "vlm_listener.h"
#include "vlm_worker.h"

namespace bench
{

Listener::Listener(const std::string &programs,
                   const std::function<void(const std::string &home)> &prepare)
    : service_(std::to_string(vlm_free_port()))
{
  std::string pattern = "/tmp/vlmhub-bench-XXXXXX";
  if (!mkdtemp(pattern.data()))
    fail("no home folder for the listener");
  home_ = pattern;
  stop_on_failure_ = std::make_unique<OnFailure>([this] { stop(); });
  Dl_info worker{};
  if (symlink((programs + "/bin").c_str(), (home_ + "/bin").c_str()) != 0 ||
      mkdir((home_ + "/etc").c_str(), 0700) != 0 || mkdir((home_ + "/lib").c_str(), 0700) != 0 ||
      dladdr(reinterpret_cast<void *>(&S_vlmworker_main), &worker) == 0 ||
      symlink(worker.dli_fname, (home_ + "/lib/libvlmworker.so").c_str()) != 0)
    fail("cannot prepare " + home_);
  if (prepare)
    prepare(home_);
  setenv("VLMHOME", home_.c_str(), 1);
  if (VLS_start_hub(home_.c_str(), "", service_.c_str()) != 0)
    fail("the listener did not start from " + programs);
  for (int i = 0; i < 50 && VLS_ping_hub(host().c_str(), service_.c_str()) != 0; ++i)
    usleep(100000);
}

pid_t Listener::pid() const
{
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/s.%s.hub", service_.c_str());
  ucred peer{};
  socklen_t length = sizeof peer;
  const bool found = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                     getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.pid > 0;
  close(fd);
  return found ? peer.pid : -1;
}

Listener::~Listener()
{
  stop_on_failure_.reset();
  stop();
}

void Listener::stop()
{
  if (const pid_t listener = pid(); listener > 0) {
    kill(listener, SIGTERM);
    for (int i = 0; i < 100 && kill(listener, 0) == 0; ++i)
      usleep(50000);
  }
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored); // the links, not what they name
}

std::string Listener::host()
{
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

VL_CONNECTION *Listener::client(const char *user, const std::string &password,
                                const std::string &server) const
{
  VL_ERROR error{};
  VL_CONNECTION *connection = nullptr;
  if (VL_connection_create(server.c_str(), service_.c_str(), "", user, password.c_str(), &error,
                           &connection) != 0) {
    fail("connect through the listener: " + std::to_string(error.vlm_error) + " " + error.err_msg1);
  }
  return connection;
}

} // namespace bench
