#include "schema/tables/table_steps.h"

#include <strings.h>

#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"
#include "vlm_smlocks.h"

namespace tables
{

namespace
{
constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr int32_t kExclusive = 2;
} // namespace

VL_ERROR_CODE record_registered_columns(Server_Connection *conn, const char *table)
{
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  if (status == 0)
    status = DB_registered_column_metadata_create(conn->dbms, &registration, nullptr, 0);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: encountered error %d while attempting to create column metadata "
                     "for %s.\n",
                     status, table);
  }
  return status;
}

VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status)
{
  schema_copy_dbms_error(conn);
  if (conn->error.vlm_error == 0)
    conn->error.vlm_error = status;
  return status;
}

VL_ERROR_CODE find_registration(Server_Connection *conn, const char *table,
                                VL_REGINFO *registration, bool *registered)
{
  *registration = VL_REGINFO{};
  *registered = false;
  const VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, registration);
  if (status == 0) {
    *registered = true;
    return 0;
  }
  *registration = VL_REGINFO{};
  return status == kNotRegistered ? 0 : status;
}

VL_ERROR_CODE check_table_owner(Server_Connection *conn, const char *table)
{
  char database[DB_OWNER_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "",
       name[DB_TABLE_NAME_SIZE] = "";
  if (const VL_ERROR_CODE status = DB_table_parse_name(conn->dbms, table, database, owner, name))
    return failed(conn, status);
  if (owner[0] == '\0' || strcasecmp(owner, conn->user_name) == 0 ||
      DB_instance_user_is_vlm_admin(conn->dbms, conn->user_name))
    return 0;
  return kInsufficientPermissions;
}

VL_ERROR_CODE ExclusiveTableLock::take(int32_t registration_id)
{
  VL_ERROR_CODE status = SM_table_lock_add(conn_->sm_server, registration_id, kExclusive);
  if (status == kLockConflict)
    status = kTableLocked;
  if (status != 0) {
    conn_->error.vlm_error = status;
    return status;
  }
  registration_id_ = registration_id;
  return 0;
}

void ExclusiveTableLock::release()
{
  if (registration_id_ > 0)
    SM_table_lock_delete(conn_->sm_server, registration_id_);
  registration_id_ = 0;
}

VL_ERROR_CODE commit_unless_user_transaction(Server_Connection *conn)
{
  if (conn->in_user_transaction)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_commit(conn->dbms);
  if (status == 0)
    return 0;
  failed(conn, status);
  DB_trans_updt_rollback(conn->dbms);
  return status;
}

} // namespace tables
