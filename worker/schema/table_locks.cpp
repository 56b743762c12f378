// Table locks of registered tables, kept in the server cache.
#include "schema/lock_lists.h"
#include "schema/schema_errors.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr int32_t kSharedLock = 1;
constexpr int32_t kExclusiveLock = 2;
constexpr int32_t kWritePrivileges = DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;

// The table's registration inside a default transaction.
VL_ERROR_CODE registration_in_transaction(Server_Connection *conn, const char *table,
                                          VL_REGINFO &registration)
{
  if (const VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  const VL_ERROR_CODE status = DB_trans_def_start(conn->dbms);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

int32_t keep_table_lock(void *context, const table_lock_t *row)
{
  return schema_locks::keep_held_row(context, row);
}

} // namespace

extern "C" {

VL_ERROR_CODE table_lock(Server_Connection *conn, const char *table, int32_t mode)
{
  VL_REGINFO registration{};
  if (const VL_ERROR_CODE status = registration_in_transaction(conn, table, registration))
    return status;
  if ((mode == kSharedLock && (registration.privileges & DB_PRIVILEGE_SELECT) == 0) ||
      (mode == kExclusiveLock && (registration.privileges & kWritePrivileges) == 0))
    return kInsufficientPermissions;
  return SM_table_lock_add(conn->sm_server, registration.reg_id, mode);
}

VL_ERROR_CODE table_free_lock(Server_Connection *conn, const char *table)
{
  VL_REGINFO registration{};
  if (const VL_ERROR_CODE status = registration_in_transaction(conn, table, registration))
    return status;
  const VL_ERROR_CODE status = SM_table_lock_delete(conn->sm_server, registration.reg_id);
  if (status == 0)
    schema_locks::count_freed_lock(conn);
  return status;
}

VL_ERROR_CODE table_get_locks(Server_Connection *conn, const char *table, int32_t *count,
                              VL_TABLE_LOCK **list)
{
  *count = 0;
  *list = nullptr;
  VL_REGINFO registration{};
  if (const VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration))
    return status;
  schema_locks::HeldRows<table_lock_t> held{conn->sm_server, {}};
  const VL_ERROR_CODE status = SM_locks_find_on_table(conn->sm_server, registration.reg_id, 1,
                                                      keep_table_lock, &held);
  if (status != 0)
    return status;
  std::vector<VL_TABLE_LOCK> entries;
  for (const auto &[row, owner] : held.rows) {
    VL_TABLE_LOCK entry{};
    std::strncpy(entry.username, owner, sizeof entry.username - 1);
    entry.lock_type = row.lock_type;
    entries.push_back(entry);
  }
  return schema_locks::hand_over(entries, list, count);
}

void table_lock_free_list(int32_t, VL_TABLE_LOCK *list)
{
  std::free(list);
}

} // extern "C"
