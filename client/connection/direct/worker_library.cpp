// The worker library of a DBMS: its name, and loading it once its file and
// folder are known to be safe from other users.
#include "connection/direct/direct_start.h"
#include "vlm_direct_connect.h"
#include "vlm_errlog.h"
#include "vlm_files.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace
{

constexpr VL_ERROR_CODE not_loaded = -324;

struct WorkerLibrary {
  const char *dbms;
  const char *file;
};
constexpr WorkerLibrary worker_libraries[] = {
    {"oracle", "libvlmworker_ora8i.so"},     {"oracle9i", "libvlmworker.so"},
    {"oracle10g", "libvlmworker_ora10g.so"}, {"informix", "libvlmworker_inf.so"},
    {"db2", "libvlmworker_db2.so"},
};

std::string folder_of(const std::string &path)
{
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The library runs with the program's rights: it and its folder must be
// the user's or root's, and no one else may write them.
bool safe_to_load(const std::string &path)
{
  struct stat file {
  };
  struct stat folder {
  };
  return stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
         VLS_safe_from_others(&file) != 0 && stat(folder_of(path).c_str(), &folder) == 0 &&
         S_ISDIR(folder.st_mode) && VLS_safe_from_others(&folder) != 0;
}

} // namespace

const char *VLS_worker_library_name(const char *dbms_name)
{
  if (dbms_name == nullptr)
    return nullptr;
  for (const WorkerLibrary &library : worker_libraries)
    if (strcasecmp(library.dbms, dbms_name) == 0)
      return library.file;
  return nullptr;
}

extern "C" VL_ERROR_CODE VLS_load_vlmworker_dll(void **library, const char *path,
                                                const char *entry_name, void **entry)
{
  if (library == nullptr || path == nullptr || entry_name == nullptr || entry == nullptr)
    return not_loaded;
  if (!safe_to_load(path)) {
    std::fprintf(stderr, "Error: %s or its folder may be changed by another user\n", path);
    return not_loaded;
  }
  *library = dlopen(path, RTLD_LAZY);
  if (*library == nullptr) {
    const int error = errno;
    std::fprintf(stderr, "Error: %s\n", dlerror());
    VLS_print_debug(stderr, "dlopen failed: %d.\n\n", error);
    return not_loaded;
  }
  dlerror();
  *entry = dlsym(*library, entry_name);
  if (*entry == nullptr) {
    const int error = errno;
    if (const char *message = dlerror())
      std::fprintf(stderr, "Error: %s\n", message);
    VLS_print_debug(stderr, "dlsym failed: %d.\n\n", error);
    return not_loaded;
  }
  return 0;
}
