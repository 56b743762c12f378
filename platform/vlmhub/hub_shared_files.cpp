#include "hub_shared_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "hub_log.h"

namespace
{

// Standard error (the starter's) and the log.
void tell(const std::string &text)
{
  std::fprintf(stderr, "vlmhub: %s\n", text.c_str());
  hub_log(text);
}

std::string owner_name(uid_t uid)
{
  passwd entry{};
  passwd *found = nullptr;
  char buffer[1024];
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
    return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  return "uid " + std::to_string(uid);
}

bool make_address(const std::string &path, sockaddr_un &address)
{
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when a listener takes connections on the socket.
bool answered(const sockaddr_un &address)
{
  const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool connected = probe >= 0 && (connect(probe, reinterpret_cast<const sockaddr *>(&address),
                                                sizeof address) == 0 ||
                                        errno != ECONNREFUSED);
  if (probe >= 0)
    close(probe);
  return connected;
}

// Clears the path for the bind: nothing there, or a socket of this account
// that nobody answers on (removed).
bool clear_socket_path(const std::string &path, const sockaddr_un &address)
{
  struct stat found {
  };
  if (lstat(path.c_str(), &found) != 0) {
    if (errno == ENOENT)
      return true;
    tell(path + ": " + std::strerror(errno));
    return false;
  }
  if (found.st_uid != geteuid()) {
    tell(path + " belongs to " + owner_name(found.st_uid) +
         ", not to this listener's account; remove it or start the listener as its owner");
    return false;
  }
  if (!S_ISSOCK(found.st_mode)) {
    tell(path + " is not a socket; remove it to start the listener");
    return false;
  }
  if (answered(address)) {
    tell("a listener already answers on " + path);
    return false;
  }
  if (unlink(path.c_str()) != 0) {
    tell(path + ": " + std::strerror(errno));
    return false;
  }
  tell("removed the socket " + path + " that an earlier listener left");
  return true;
}

// The names in a folder that `wanted` picks.
template <typename Wanted> std::vector<std::string> names_in(const std::string &path, Wanted wanted)
{
  std::vector<std::string> names;
  if (DIR *folder = opendir(path.c_str())) {
    while (const dirent *entry = readdir(folder))
      if (wanted(std::string(entry->d_name)))
        names.emplace_back(entry->d_name);
    closedir(folder);
  }
  return names;
}

// Removes a folder of FIFOs of this account and the folder; true when gone.
bool remove_fifo_folder(const std::string &path)
{
  struct stat found {
  };
  if (lstat(path.c_str(), &found) != 0 || !S_ISDIR(found.st_mode) || found.st_uid != geteuid())
    return false;
  for (const std::string &name : names_in(path, [](const std::string &) { return true; })) {
    const std::string file = path + "/" + name;
    struct stat kind {
    };
    if (lstat(file.c_str(), &kind) == 0 && S_ISFIFO(kind.st_mode))
      unlink(file.c_str());
  }
  return rmdir(path.c_str()) == 0;
}

} // namespace

int hub_bind_unix(const std::string &path)
{
  sockaddr_un address{};
  if (!make_address(path, address)) {
    tell(path + ": the path is too long for a socket");
    return -1;
  }
  if (!clear_socket_path(path, address))
    return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    tell(std::string("socket: ") + std::strerror(errno));
    return -1;
  }
  // Every local user may connect; the peer checks come later.
  const mode_t previous = umask(0111);
  const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  const int error = errno;
  umask(previous);
  if (!bound) {
    tell(path + ": " + std::strerror(error));
    close(fd);
    return -1;
  }
  return fd;
}

std::string hub_make_fifo_folder(const std::string &service)
{
  const char *variable = std::getenv("TMPDIR");
  const std::string base = variable && *variable ? variable : "/tmp";
  const std::string prefix = "vlmhub." + service + ".";
  const auto left = names_in(base, [&](const std::string &name) {
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
  });
  for (const std::string &name : left)
    if (remove_fifo_folder(base + "/" + name))
      tell("removed the FIFO folder " + base + "/" + name + " that an earlier listener left");
  std::string pattern = base + "/" + prefix + "XXXXXX";
  if (!mkdtemp(pattern.data())) {
    tell("FIFO folder " + pattern + ": " + std::strerror(errno));
    return "";
  }
  return pattern;
}
