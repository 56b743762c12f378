// Registered columns through the registration cache.
#include "schema/registering.h"
#include "schema/registry.h"
#include "schema/tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schema/connection_services.h"
#include "schema/definitions/definition_writes.h"
#include "schema/registration_names.h"
#include "schema/schema_errors.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_smserver.h"
#include "vlm_smstamps.h"

namespace
{
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr int32_t kSchemaRestriction = 0x200;
} // namespace

// The cached rows while the registration is unchanged, else read (and
// brought in line) by the DBMS layer and cached; a table without rows gives
// count 0 and 0.
extern "C" VL_ERROR_CODE registered_column_get_list(Registration_Cache *cache, const char *table,
                                                    VL_COLUMNINFO **columns, int16_t *count)
{
  *columns = nullptr;
  *count = 0;
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(cache, table, &registration); status != 0)
    return status;
  Registration_Cache_Entry *entry = registry_entry_find(cache, registration.reg_id);
  if (entry && (entry->valid & REGISTRY_COLUMNS_VALID)) {
    *columns = static_cast<VL_COLUMNINFO *>(entry->columns);
    *count = static_cast<int16_t>(entry->column_count);
    return 0;
  }
  Server_Connection *conn = cache->conn;
  VL_COLUMNINFO *read = nullptr;
  int16_t read_count = 0;
  const VL_ERROR_CODE status =
      DB_registered_columns_get_list(conn->dbms, table, &read, &read_count);
  if (status == -220)
    return 0;
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (read_count < 1 || !entry) {
    // No rows, or no entry to own them (the look-up above makes one).
    std::free(read);
    return read_count < 1 ? 0 : -1;
  }
  std::free(entry->columns);
  entry->columns = read;
  entry->column_count = read_count;
  entry->stamp = static_cast<int32_t>(SM_registration_change_stamp(conn->sm_server));
  entry->valid |= REGISTRY_COLUMNS_VALID;
  *columns = read;
  *count = read_count;
  return 0;
}

// The list belongs to the registration cache.
extern "C" void registered_column_free_list(int16_t, VL_COLUMNINFO *) {}

// The rows brought in line after the table changed (read once, which
// brings them in line, or with the changed column's definition); the
// cached ones go.
extern "C" VL_ERROR_CODE register_columns_updated(Registration_Cache *cache, const char *table,
                                                  const VL_COLUMN_DEF *column)
{
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(cache, table, &registration); status != 0)
    return status;
  Server_Connection *conn = cache->conn;
  VL_ERROR_CODE status = 0;
  if (column) {
    status = DB_registered_column_metadata_update(conn->dbms, &registration, column);
  } else {
    VL_COLUMNINFO *rows = nullptr;
    int16_t count = 0;
    status = DB_registered_columns_get_list(conn->dbms, table, &rows, &count);
    std::free(rows);
    if (status == -220) // no registry row to bring in line yet
      status = 0;
  }
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (Registration_Cache_Entry *entry = registry_entry_find(cache, registration.reg_id)) {
    std::free(entry->columns);
    entry->columns = nullptr;
    entry->column_count = 0;
    entry->valid &= ~REGISTRY_COLUMNS_VALID;
  }
  return 0;
}

// One registered column's type, nullability or flags changed by the
// table's owner or the administrator.
extern "C" VL_ERROR_CODE registered_column_alter(Registration_Cache *cache, const char *table,
                                                 VL_COLUMNINFO *column)
{
  Server_Connection *conn = cache->conn;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_find_by_name(conn, table, &registration);
  if (status != 0)
    return status;
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  if (std::strcmp(user, registration.owner) != 0 && !schema_user_is_admin(conn))
    return kInsufficientPermissions;
  if ((status = operation_restricted(conn, &registration, kSchemaRestriction)) != 0)
    return status;
  VL_COLUMNINFO copy = *column;
  std::snprintf(copy.database, sizeof copy.database, "%s", registration.database);
  std::snprintf(copy.owner, sizeof copy.owner, "%s", registration.owner);
  std::snprintf(copy.table_name, sizeof copy.table_name, "%s", registration.table_name);
  definitions::fold_name(conn, copy.column_name, sizeof copy.column_name);
  if ((status = DB_registered_column_metadata_alter(conn->dbms, &registration, &copy)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if (Registration_Cache_Entry *entry = registry_entry_find(cache, registration.reg_id)) {
    const bool privileges_current =
        (entry->valid & REGISTRY_PRIVILEGES_VALID) &&
        entry->stamp == static_cast<int32_t>(SM_registration_change_stamp(conn->sm_server));
    std::free(entry->columns);
    entry->columns = nullptr;
    entry->column_count = 0;
    entry->valid &= ~REGISTRY_COLUMNS_VALID;
    // This connection's own change leaves its cached privileges valid.
    if (privileges_current)
      entry->stamp = static_cast<int32_t>(SM_registration_change_stamp(conn->sm_server));
  }
  return 0;
}
