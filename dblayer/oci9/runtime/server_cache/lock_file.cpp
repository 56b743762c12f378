// The service's lock file: opened with every check, removed with the run
// folder when the service ends.
#include "runtime/server_cache/lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "runtime/private_folders.h"
#include "runtime/server_cache/server_record.h"

namespace
{

constexpr int32_t kLockFileError = -79;

std::string lock_file_name(const std::string &folder, const char *service)
{
  return folder + "/VLM_9.1_" + (service ? service : "") + "_hub_shared_semaphore";
}

// Logs why the lock file is refused and keeps it as the instance's error.
int32_t refuse(SM_SERVER *server, const std::string &problem)
{
  VLS_print_vlmerr(server->log, 0, "%s\n", problem.c_str());
  VL_ERROR error{};
  error.vlm_error = kLockFileError;
  std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s", problem.c_str());
  db_instance_set_xerr(server->instance, error);
  return kLockFileError;
}

} // namespace

int32_t sm_lock_file_open(SM_SERVER *server, const char *service)
{
  std::string folder, problem;
  if (db_account_run_folder(true, &folder, &problem) != 0)
    return refuse(server, problem);
  const std::string path = lock_file_name(folder, service);
  if (path.size() >= sizeof server->lock_file)
    return refuse(server, "The lock file's name under " + folder + " is too long.");
  // Never through a symbolic link, nor a file another account left there.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    const char *reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return refuse(server, "The lock file " + path + " cannot be opened: " + reason + ".");
  }
  struct stat info {
  };
  const char *fault = nullptr;
  if (fstat(fd, &info) != 0)
    fault = "cannot be read";
  else if (!S_ISREG(info.st_mode))
    fault = "is not a regular file";
  else if (info.st_uid != geteuid())
    fault = "belongs to another account";
  if (fault != nullptr) {
    close(fd);
    return refuse(server, "The lock file " + path + " " + fault + ": remove it.");
  }
  std::memcpy(server->lock_file, path.c_str(), path.size() + 1);
  server->lock_fd = fd;
  return 0;
}

void sm_lock_file_remove(const std::string &path)
{
  unlink(path.c_str());
  rmdir(path.substr(0, path.rfind('/')).c_str()); // only when nothing else is left in it
}

void sm_service_lock_file_remove(const char *service)
{
  std::string folder, problem;
  if (db_account_run_folder(false, &folder, &problem) == 0)
    sm_lock_file_remove(lock_file_name(folder, service));
}
