// Connections whose worker runs in this process: the home folder, the
// working folder while the worker starts, and the start.
#include "connection/connection_create.h"
#include "connection/direct/direct_start.h"
#include "vlm_configuration.h"
#include "vlm_direct_connect.h"
#include "vlm_env.h"

#include <climits>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE no_home = -95;
constexpr VL_ERROR_CODE bad_folder = -269;

// The worker starts in the home folder; the caller's working folder comes
// back on every way out.
class WorkingFolder
{
public:
  WorkingFolder() : saved_(VLS_getcwd(folder_) != nullptr) {}
  ~WorkingFolder()
  {
    if (entered_)
      VLS_chdir(folder_);
  }
  WorkingFolder(const WorkingFolder &) = delete;
  WorkingFolder &operator=(const WorkingFolder &) = delete;

  VL_ERROR_CODE enter(const char *path)
  {
    if (!saved_)
      return bad_folder;
    const VL_ERROR_CODE status = VLS_chdir(path);
    entered_ = status == 0;
    return status;
  }
  // Goes back now: 0, or -269 when the saved folder cannot be entered.
  VL_ERROR_CODE leave()
  {
    entered_ = false;
    return VLS_chdir(folder_);
  }

private:
  char folder_[VLS_CWD_SIZE] = {};
  bool saved_;
  bool entered_ = false;
};

std::string home_folder()
{
  if (const char *home = VLS_getenv("VLMHOME"); home != nullptr && *home != '\0')
    return home;
  char other[PATH_MAX] = {};
  return VLS_getevaC(other, sizeof other) == 0 ? other : "";
}

std::string host_name()
{
  char name[HOST_NAME_MAX + 1] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

VL_ERROR_CODE start(VL_CONNECTION *connection, const char *instance, const char *database,
                    const char *dbms_name, VL_ERROR *error, const char *connection_id)
{
  const std::string home = home_folder();
  if (home.empty())
    return no_home;
  if (VLS_setenv("VLMHOME", home.c_str()) != 0)
    return no_home;
  std::vector<char> checked(home.begin(), home.end());
  checked.push_back('\0');
  if (validate_read_only_path(checked.data(), 1) != 0)
    return bad_folder;
  WorkingFolder working;
  if (const VL_ERROR_CODE status = working.enter(home.c_str()); status != 0)
    return status;
  const bool database_setting =
      strcasecmp(dbms_name, "informix") == 0 || strcasecmp(dbms_name, "db2") == 0;
  if (database_setting && database != nullptr && *database != '\0' &&
      VLS_setenv("VLM_DATABASE", database) != 0)
    return bad_folder;
  const char *user = connection->login != nullptr ? connection->login[0] : connection->user;
  const char *password = connection->login != nullptr ? connection->login[1] : connection->password;
  if (const VL_ERROR_CODE status =
          VLS_start_inprocess_server(connection, instance, host_name().c_str(), database, dbms_name,
                                     user, password, connection_id, home.c_str(), error);
      status != 0)
    return status;
  return working.leave();
}

} // namespace

extern "C" VL_ERROR_CODE VLS_getevaC(char *buffer, int32_t size)
{
  const char *home = VLS_getenv("KELHOME");
  if (home == nullptr || *home == '\0')
    home = VLS_getenv("LMOHOME");
  if (buffer == nullptr || home == nullptr || *home == '\0' ||
      std::strlen(home) >= static_cast<size_t>(size))
    return no_home;
  std::strcpy(buffer, home);
  return 0;
}

VL_ERROR_CODE VLS_direct_connect(VL_CONNECTION *connection, const char * /*server*/,
                                 const char *instance, const char *database, const char *dbms_name,
                                 VL_ERROR *error, int32_t *old_protocol, int32_t *shared_memory,
                                 const char *connection_id)
{
  const VL_ERROR_CODE status =
      start(connection, instance, database, dbms_name, error, connection_id);
  if (status != 0) {
    error->vlm_error = status;
    return status;
  }
  *old_protocol = 0;
  *shared_memory = 0;
  return 0;
}
