#include "container/open_file.h"

#include "status/qran_status.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{

int OpenDescriptor(const char *path, int flags)
{
  int descriptor;
  do
    descriptor = open(path, flags | O_CLOEXEC);
  while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

} // namespace

int QRANOpenFile(const char *path, int mode)
{
  int descriptor;
  if (mode == 1) {
    descriptor = OpenDescriptor(path, O_RDWR);
    if (descriptor < 0 && errno == ENOENT) {
      const int created = open(path, O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
      if (created >= 0) {
        close(created);
        descriptor = OpenDescriptor(path, O_RDWR);
      }
    }
  } else {
    // Without waiting for a writer when the path names a FIFO.
    descriptor = OpenDescriptor(path, O_RDONLY | O_NONBLOCK);
  }
  if (descriptor < 0)
    RaiseQranX(1, 4, errno, path);
  return descriptor;
}

std::optional<std::string> MakeExternalName(const std::string &base_path, const std::string &name)
{
  std::string resolved;
  if (!name.empty() && name[0] == '/') {
    resolved = name;
  } else {
    const size_t slash = base_path.rfind('/');
    resolved = (slash == std::string::npos ? std::string() : base_path.substr(0, slash + 1)) + name;
  }
  if (resolved.size() >= kExternalPathSize)
    return std::nullopt;
  return resolved;
}
