// Registration definitions written through the server package; each
// success is applied to the per-process cache, which brings the row-id
// sequence in line and stamps the registrations as changed.
#include <cstdio>

#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "vlm_dbregistry.h"
#include "vlm_smserver.h"

namespace
{

using definitions::finish_write;
using definitions::fold_name;
using definitions::kConnectionLost;

VL_REGINFO folded_copy(Server_Connection *conn, const VL_REGINFO *registration)
{
  VL_REGINFO copy = *registration;
  fold_name(conn, copy.database, sizeof copy.database);
  fold_name(conn, copy.owner, sizeof copy.owner);
  fold_name(conn, copy.table_name, sizeof copy.table_name);
  fold_name(conn, copy.rowid_column, sizeof copy.rowid_column);
  fold_name(conn, copy.imv_view_name, sizeof copy.imv_view_name);
  return copy;
}

// The write's status; a success becomes the cache's answer.
VL_ERROR_CODE cached(Server_Connection *conn, VL_ERROR_CODE status, const VL_REGINFO &copy)
{
  if (status == kConnectionLost)
    return status;
  if (status == 0)
    status = SM_shared_registration_set(conn->sm_server, copy.reg_id, &copy);
  return finish_write(conn, status);
}

} // namespace

extern "C" {

VL_ERROR_CODE Hub_Registry_Insert_Def(Server_Connection *conn, const VL_REGINFO *registration)
{
  const VL_REGINFO copy = folded_copy(conn, registration);
  return cached(conn, DB_sp_registry_def_insert(conn->dbms, &copy), copy);
}

VL_ERROR_CODE Hub_Registry_Update_Def(Server_Connection *conn, const VL_REGINFO *registration)
{
  VL_REGINFO copy = folded_copy(conn, registration);
  definitions::convert_keyword(conn, copy.config_keyword);
  return cached(conn, DB_sp_registry_def_update(conn->dbms, &copy), copy);
}

VL_ERROR_CODE Hub_Registry_Delete_Def(Server_Connection *conn, int32_t registration_id)
{
  return finish_write(conn, DB_sp_registry_def_delete(conn->dbms, registration_id));
}

VL_ERROR_CODE Hub_Registry_Rename(Server_Connection *conn, int32_t registration_id,
                                  const char *table)
{
  VL_REGINFO record{};
  char name[sizeof record.table_name] = "";
  std::snprintf(name, sizeof name, "%s", table);
  fold_name(conn, name, sizeof name);
  VL_ERROR_CODE status = DB_sp_registry_def_change_table_name(conn->dbms, registration_id, name);
  if (status == kConnectionLost)
    return status;
  if (status == 0) {
    status = SM_shared_registration_get(conn->sm_server, registration_id, &record);
    if (status != 0)
      return status;
    std::snprintf(record.table_name, sizeof record.table_name, "%s", name);
    status = SM_shared_registration_set(conn->sm_server, registration_id, &record);
  }
  return finish_write(conn, status);
}

} // extern "C"
