#include "common/scratch_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm_fuzz
{

namespace
{

// A plain array so that it outlives the exit handler; a short fixed base
// (not $TMPDIR) keeps paths within the fields of the formats that store
// them.
char g_folder[] = "/tmp/vlm-fuzz-XXXXXX";

int remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
  remove(path);
  return 0;
}

void remove_folder()
{
  nftw(g_folder, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace

const std::string &scratch_folder()
{
  static const std::string folder = [] {
    if (mkdtemp(g_folder) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit(remove_folder);
    return std::string(g_folder);
  }();
  return folder;
}

std::string scratch_path(const std::string &name)
{
  std::string path = scratch_folder();
  for (size_t start = 0, slash; (slash = name.find('/', start)) != std::string::npos;
       start = slash + 1) {
    path += "/" + name.substr(start, slash - start);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      std::perror(path.c_str());
      std::abort();
    }
  }
  return scratch_folder() + "/" + name;
}

std::string write_scratch_file(const std::string &name, const void *data, size_t size)
{
  std::string path = scratch_path(name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  return written ? path : std::string();
}

} // namespace vlm_fuzz
