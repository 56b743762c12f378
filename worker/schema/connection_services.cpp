// Connection services: the error record and the DBMS identity; the rest is
// not built yet.
#include "schema/connection_services.h"

#include <cstdlib>

#include "vlm_dbms.h"

namespace
{
constexpr VL_ERROR_CODE not_implemented_yet = -83;
}

extern "C" {

void clear_connection_error(Server_Connection *conn)
{
  conn->error = VL_ERROR{};
}

VL_ERROR_CODE get_connection_error_string(Server_Connection *, int32_t, char *text)
{
  text[0] = '\0';
  return not_implemented_yet;
}

VL_ERROR_CODE database_list(Server_Connection *, int32_t *count, char ***names)
{
  *count = 0;
  *names = nullptr;
  return not_implemented_yet;
}

void database_free_list(int32_t count, char **names)
{
  if (!names)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

VL_ERROR_CODE database_use(Server_Connection *, const char *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE application_ids_set(Server_Connection *, int32_t *, int32_t)
{
  return not_implemented_yet;
}

VL_ERROR_CODE get_dbms_info(int32_t *dbms_id, int32_t *properties)
{
  *dbms_id = DB_dbms_get_id();
  *properties = DB_dbms_get_properties();
  return 0;
}

VL_ERROR_CODE server_config_get_info(Server_Connection *, VL_SERVERINFO *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE server_config_alter(Server_Connection *, VL_SERVERINFO *, SV_CONFIG_ERROR *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE import_dbtune(Server_Connection *, const char *, SV_DBTUNE_ERROR *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE export_dbtune(Server_Connection *, const char *)
{
  return not_implemented_yet;
}

} // extern "C"
