// Opening the storage keyword file.
#include "dbtune/file/keyword_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/instance.h"
#include "vlm_env.h"
#include "vlm_home_libraries.h"

namespace
{

bool ends_with(const char *name, const char *suffix)
{
  const std::size_t length = std::strlen(name);
  const std::size_t suffix_length = std::strlen(suffix);
  return length >= suffix_length && strcasecmp(name + length - suffix_length, suffix) == 0;
}

// The descriptor as a stream when it is a regular file; closed otherwise.
DbtuneFile regular_file(int fd, const char *mode)
{
  if (fd < 0)
    return nullptr;
  struct stat status{};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  FILE *file = fdopen(fd, mode);
  if (!file)
    close(fd);
  return DbtuneFile(file);
}

} // namespace

std::string db_dbtune_home(const DB_INSTANCE *instance)
{
  if (instance->keyword_file_home[0] != '\0')
    return instance->keyword_file_home;
  const char *home = VLS_getenv("VLMHOME");
  return home ? std::string(home) : std::string();
}

bool db_dbtune_plain_name(const char *name)
{
  return name && name[0] != '\0' && std::strchr(name, '/') == nullptr &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

std::string db_dbtune_file_path(const std::string &home, const char *name)
{
  return home + "/etc/" + name;
}

bool db_dbtune_export_refused(const char *name)
{
  return strncasecmp(name, "dbinit", 6) == 0 || strcasecmp(name, "services.vlm") == 0 ||
         strcasecmp(name, VLS_LIBRARY_ALLOW_LIST) == 0 || strcasecmp(name, "pgconnect.conf") == 0 ||
         ends_with(name, ".log");
}

DbtuneFile db_dbtune_open_read(const std::string &path)
{
  return regular_file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK), "r");
}

DbtuneFile db_dbtune_open_write(const std::string &path, bool *created)
{
  *created = false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    *created = true;
  } else if (errno == EEXIST) {
    fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  }
  DbtuneFile file = regular_file(fd, "w");
  if (file && !*created && ftruncate(fileno(file.get()), 0) != 0)
    return nullptr;
  return file;
}
