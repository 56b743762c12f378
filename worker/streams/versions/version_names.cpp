// Checking and splitting qualified version names.
#include "streams/versions/version_names.h"

#include <cstring>
#include <string_view>

#include "main/server_connection.h"
#include "vlm_dbnames.h"

namespace
{
constexpr VL_ERROR_CODE kInvalid = -66;
}

extern "C" {

int32_t sv_version_name_check(const char *qualified)
{
  const std::string_view text = qualified ? qualified : "";
  const size_t dot = text.find('.');
  const std::string_view owner = dot == std::string_view::npos ? "" : text.substr(0, dot);
  const std::string_view name = dot == std::string_view::npos ? text : text.substr(dot + 1);
  if (name.empty() || (dot != std::string_view::npos && owner.empty()) ||
      name.find('.') != std::string_view::npos)
    return SV_VERSION_NAME_MALFORMED;
  if (owner.size() >= SV_VERSION_OWNER_SIZE || name.size() >= SV_VERSION_NAME_SIZE)
    return SV_VERSION_NAME_TOO_LONG;
  return SV_VERSION_NAME_OK;
}

VL_ERROR_CODE sv_version_parse(Server_Connection *conn, const char *qualified,
                               char owner[SV_VERSION_OWNER_SIZE], char name[SV_VERSION_NAME_SIZE])
{
  owner[0] = '\0';
  name[0] = '\0';
  if (sv_version_name_check(qualified) != SV_VERSION_NAME_OK)
    return kInvalid;
  return DB_version_parse_name(conn->dbms, qualified, owner, name);
}

int32_t sv_version_is_default(Server_Connection *conn, const char *owner, const char *name)
{
  char admin[SV_VERSION_OWNER_SIZE + 2] = "";
  DB_instance_get_admin_user(conn->dbms, admin);
  return std::strcmp(name, "DEFAULT") == 0 && strcasecmp(owner, admin) == 0 ? 1 : 0;
}

} // extern "C"
