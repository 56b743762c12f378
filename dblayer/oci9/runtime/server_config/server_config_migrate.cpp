// Migration of a server configuration table of an older release.
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbserver_config.h"

namespace
{

constexpr const char *kCountObsolete =
    "SELECT count(*) FROM   VLM.server_config WHERE  PROP_NAME = 'SESSIONLOGPOOLSIZE'";
constexpr const char *kDeleteObsolete =
    "DELETE FROM VLM.server_config WHERE PROP_NAME = 'SESSIONLOGPOOLSIZE'";

// Whether the obsolete property has a row (*exists, left as it is when the
// count fails); with `remove`, deletes it and commits. 0, -51 (recorded)
// for a failed count, or the deletion's result.
int32_t S_server_config_property_check(DB_INSTANCE *instance, bool remove, int32_t *exists)
{
  db_clear_vlm_error(instance);
  uint32_t count = 0;
  int32_t ora = 0;
  if (db_select_uint32(instance, kCountObsolete, &count, nullptr, &ora) != 0 && ora != 1403)
    return -51;
  *exists = count != 0 ? 1 : 0;
  if (*exists && remove)
    return db_execute_ddlsql(instance, kDeleteObsolete, 0, DB_EXEC_COMMIT);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_svr_config_table_migrate(DB_INSTANCE *instance,
                                                     VL_SVRCONFIG_PROPERTY *failed)
{
  int32_t exists = 1;
  S_server_config_property_check(instance, true, &exists);
  if (!exists)
    return 0;
  VL_SERVERINFO info;
  if (int32_t status = DB_server_config_read(instance, 1, &info); status != 0)
    return status;
  return DB_instance_load_svr_config_table(instance, &info, failed);
}
