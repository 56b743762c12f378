// Files that only their owner uses, opened safely in folders that other
// users may share.
#include "vlm_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// An existing file fit to use: a regular file of the calling user that
// neither group nor others may write.
bool owned_by_caller(int fd)
{
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

extern "C" int VLS_safe_from_others(const struct stat *info)
{
  return info != nullptr && (info->st_uid == getuid() || info->st_uid == 0) &&
                 (info->st_mode & S_IWOTH) == 0
             ? 1
             : 0;
}

extern "C" int VLS_open_owner_file(const char *path, int flags)
{
  if (path == nullptr || (flags & ~(O_TRUNC | O_APPEND)) != 0) {
    errno = EINVAL;
    return -1;
  }
  const int keep = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (flags & O_APPEND);
  // Two rounds: another process may create the file between the look and
  // the exclusive creation.
  for (int round = 0; round < 2; ++round) {
    int fd = open(path, keep | O_NONBLOCK);
    if (fd >= 0) {
      if (!owned_by_caller(fd)) {
        close(fd);
        errno = EPERM;
        return -1;
      }
      if (fcntl(fd, F_SETFL, keep & O_APPEND) != 0 ||
          ((flags & O_TRUNC) != 0 && ftruncate(fd, 0) != 0)) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
      }
      return fd;
    }
    if (errno != ENOENT)
      return -1; // ELOOP for a symbolic link
    fd = open(path, keep | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

extern "C" FILE *VLS_fopen_owner_file(const char *path, const char *mode)
{
  if (mode == nullptr || std::strchr("wa", mode[0]) == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = VLS_open_owner_file(path, mode[0] == 'w' ? O_TRUNC : O_APPEND);
  if (fd < 0)
    return nullptr;
  FILE *stream = fdopen(fd, mode);
  if (stream == nullptr)
    close(fd);
  return stream;
}
