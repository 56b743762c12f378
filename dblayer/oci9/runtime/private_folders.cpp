// The temporary folder and the account's run folder.
#include "runtime/private_folders.h"

#include "vlm_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

constexpr int32_t kFileError = -79;

} // namespace

std::string db_temporary_folder()
{
  const char *tmpdir = VLS_getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0' && access(tmpdir, W_OK | X_OK) == 0)
    return tmpdir;
  return "/tmp";
}

int32_t db_account_run_folder(bool make, std::string *folder, std::string *problem)
{
  const std::string path = db_temporary_folder() + "/vlm-" + std::to_string(geteuid());
  if (make && mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    *problem = "The run folder " + path + " cannot be made: " + std::strerror(errno) + ".";
    return kFileError;
  }
  struct stat info {
  };
  if (lstat(path.c_str(), &info) != 0) {
    *problem = "The run folder " + path + " cannot be read: " + std::strerror(errno) + ".";
    return kFileError;
  }
  const char *fault = nullptr;
  if (S_ISLNK(info.st_mode))
    fault = "is a symbolic link";
  else if (!S_ISDIR(info.st_mode))
    fault = "is not a folder";
  else if (info.st_uid != geteuid())
    fault = "belongs to another account";
  else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    fault = "is open to other accounts";
  if (fault != nullptr) {
    *problem =
        "The run folder " + path + " " + fault + ": remove it, or set TMPDIR to another folder.";
    return kFileError;
  }
  *folder = path;
  return 0;
}
