// Resolving instance strings, and the folders of a direct-connect instance.
#include "connection/instance/instance_target.h"
#include "vlm_direct_connect.h"
#include "vlm_env.h"
#include "vlm_listener.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace instance_admin
{

namespace
{

std::string setting(const char *name)
{
  const char *value = VLS_getenv(name);
  return value != nullptr ? value : "";
}

} // namespace

VL_ERROR_CODE resolve(const char *instance, bool set_env, Target *target)
{
  std::string text = instance != nullptr ? instance : "";
  if (text.empty())
    text = setting("VLMINSTANCE");
  if (text.empty())
    text = VLS_LISTENER_DEFAULT_SERVICE;
  char server[VLS_URL_NAME_SIZE];
  char database[VLS_URL_DATABASE_SIZE];
  int32_t count = 0;
  char **entries = nullptr;
  const VL_ERROR_CODE status =
      VLS_parse_url_string(text.c_str(), target->dbms_name, server, target->service, database,
                           &count, &entries, &target->direct, set_env ? 1 : 0);
  for (int32_t i = 0; i < count; ++i)
    std::free(entries[i]);
  std::free(entries);
  return status;
}

std::string home_folder()
{
  std::string home = setting("VLMHOME");
  if (home.empty()) {
    char other[VLS_URL_DATABASE_SIZE];
    if (VLS_getevaC(other, sizeof other) == 0)
      home = other;
  }
  return home;
}

std::string temporary_folder()
{
  const std::string folder = setting("VLMTMP");
  return folder.empty() ? "/tmp" : folder;
}

int32_t dbms_id_of(const char *dbms_name)
{
  struct Code {
    const char *name;
    int32_t id;
  };
  constexpr Code codes[] = {{"oracle", VLS_DBMS_ORACLE},       {"oracle9i", VLS_DBMS_ORACLE},
                            {"oracle10g", VLS_DBMS_ORACLE},    {"informix", VLS_DBMS_INFORMIX},
                            {"sqlserver", VLS_DBMS_SQLSERVER}, {"db2", VLS_DBMS_DB2_EXTENDED}};
  for (const Code &code : codes)
    if (strcasecmp(code.name, dbms_name) == 0)
      return code.id;
  return VLS_DBMS_UNKNOWN;
}

void copy_text(char *field, size_t size, const std::string &text)
{
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

} // namespace instance_admin
