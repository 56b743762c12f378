// Raster columns made on a business table and on a view.
#include <cstdio>
#include <cstring>

#include "schema/definitions/hub_definitions.h"
#include "schema/rasters.h"
#include "schema/rasters/raster_steps.h"
#include "schema/registration_names.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/rasters/rastercolumn_registering.h"
#include "schema/registry.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbraster_views.h"
#include "vlm_dbtables.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"

namespace
{

using namespace rasters;

constexpr const char *kAdministrator = "VLM";
constexpr VL_ERROR_CODE kNoNumber = -228;
constexpr VL_ERROR_CODE kSecondRasterColumn = -247;
constexpr VL_ERROR_CODE kGrantToSelf = -105;

template <size_t N> void fill_empty(char (&field)[N], const char *value)
{
  if (field[0] == '\0')
    std::snprintf(field, N, "%s", value);
}

// Drops the definition; its number goes back only when the row went. The
// DDL before it committed the row, so its removal is committed as well
// (left to the client inside a user transaction).
void withdraw(Server_Connection *conn, int32_t id)
{
  if (Hub_RasterColumn_Delete_Def(conn, id) != 0)
    return;
  Hub_RasterColumn_Release_Number(conn, id);
  if (!conn->in_user_transaction)
    DB_trans_updt_commit(conn->dbms);
}

// SELECT on the business table for the administrator (grant 1) or taken
// back (0). A grant to oneself counts as done.
VL_ERROR_CODE administrator_select(Server_Connection *conn, const VL_RASCOLINFO &column,
                                   bool grant)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  business_table_name(column, table);
  const VL_ERROR_CODE status =
      grant ? DB_table_grant_access(conn->dbms, table, DB_PRIVILEGE_SELECT, 0, kAdministrator)
            : DB_table_revoke_access(conn->dbms, table, DB_PRIVILEGE_SELECT, kAdministrator);
  return status == kGrantToSelf ? 0 : status;
}

// A new number as the record's id: 0, the allocation's status, or -228.
VL_ERROR_CODE take_number(Server_Connection *conn, VL_RASCOLINFO *column)
{
  const int32_t number = Hub_RasterColumn_Obtain_Number(conn);
  if (number < 0)
    return number;
  if (number == 0)
    return kNoNumber;
  column->rastercolumn_id = number;
  return 0;
}

VL_ERROR_CODE insert_definition(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  const VL_ERROR_CODE status = Hub_RasterColumn_Insert_Def(conn, &column);
  if (status == -25)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Check that table permisions (SELECT/UPDATE/INSERT/DELETE)\nhave been "
                     "granted to %s.\n",
                     conn->user_name);
  return status;
}

// Records the new raster column with its table's registration, committed;
// a failure is logged only: the raster column exists.
void register_creation(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  VL_ERROR_CODE status = register_rastercolumn_creation(conn->registry, &column);
  if (status == 0 && !conn->in_user_transaction)
    status = DB_trans_updt_commit(conn->dbms);
  if (status != 0)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Error %d occured when attempting to register raster column %s.%s/%s.\n",
                     status, column.owner, column.table_name, column.raster_column);
}

// Undoes the steps after the definition: the grant (when taken), the
// tables, the definition, then rolls back. The kept error stays.
void undo_creation(Server_Connection *conn, const VL_RASCOLINFO &column, bool revoke)
{
  if (revoke)
    administrator_select(conn, column, false);
  DB_rastercolumn_drop_tables(conn->dbms, column.rastercolumn_id);
  withdraw(conn, column.rastercolumn_id);
  roll_back(conn);
}

} // namespace

extern "C" VL_ERROR_CODE rastercolumn_create(Server_Connection *conn, VL_RASCOLINFO *column)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  fill_empty(column->config_keyword, "DEFAULTS");
  if (column->database_name[0] == '\0')
    DB_database_get_current(conn->dbms, column->database_name);
  if (column->owner[0] == '\0') {
    if (VL_ERROR_CODE status = registration_owner_field(conn->user_name, column->owner); status != 0)
      return failed(conn, status);
  }
  if (VL_ERROR_CODE status = DB_rastercolumn_verify_table(conn->dbms, column); status != 0)
    return failed(conn, status);
  int32_t multiversion = 0;
  if (VL_ERROR_CODE status = register_rastercolumn_verify(conn->registry, column, &multiversion);
      status != 0)
    return status;
  char table[DB_QUALIFIED_NAME_SIZE];
  business_table_name(*column, table);
  VL_REGINFO registration{};
  const bool second = registration_get_by_name(conn->registry, table, &registration) == 0 &&
                      (registration.flags & kRegistrationHasRasterColumn);
  if (VL_ERROR_CODE status = take_number(conn, column); status != 0)
    return status;
  if (VL_ERROR_CODE status = insert_definition(conn, *column); status != 0)
    return status;
  if (second) {
    withdraw(conn, column->rastercolumn_id);
    roll_back(conn);
    return kSecondRasterColumn;
  }
  const int32_t id = column->rastercolumn_id;
  if (VL_ERROR_CODE status = administrator_select(conn, *column, true); status != 0) {
    KeptError kept(conn);
    if (status != -37)
      kept.keep_dbms_error(status);
    withdraw(conn, id);
    roll_back(conn);
    return status;
  }
  if (VL_ERROR_CODE status = DB_rastercolumn_create_tables(conn->dbms, id, column->table_name);
      status != 0) {
    KeptError kept(conn);
    kept.keep_dbms_error(status);
    undo_creation(conn, *column, false);
    return status;
  }
  const VL_REGINFO *business = nullptr;
  if (multiversion) {
    if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
        status != 0) {
      conn->error.vlm_error = status;
      KeptError kept(conn);
      undo_creation(conn, *column, true);
      return status;
    }
    business = &registration;
  }
  if (VL_ERROR_CODE status = DB_rastercolumn_alter_user_table(conn->dbms, column, business);
      status != 0) {
    KeptError kept(conn);
    kept.keep_dbms_error(status);
    if (status == -25)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Check that table permisions (ALTER TABLE) have been granted to %s.\n",
                       conn->user_name);
    undo_creation(conn, *column, true);
    return status;
  }
  if (!conn->in_user_transaction) {
    if (VL_ERROR_CODE status = DB_trans_updt_commit(conn->dbms); status != 0) {
      KeptError kept(conn);
      kept.keep_dbms_error(status);
      undo_creation(conn, *column, true);
      return status;
    }
  }
  register_creation(conn, *column);
  return 0;
}

VL_ERROR_CODE rastercolumn_view_create(Server_Connection *conn, const char *view_name,
                                       const char *column_name, int32_t base_rastercolumn_id)
{
  if (VL_ERROR_CODE status = open_update(conn); status != 0)
    return status;
  VL_RASCOLINFO column{};
  if (VL_ERROR_CODE status =
          DB_rastercolumn_get_info_by_id(conn->dbms, nullptr, base_rastercolumn_id, &column);
      status != 0)
    return failed(conn, status);
  if (VL_ERROR_CODE status = registration_owner_field(conn->user_name, column.owner); status != 0)
    return failed(conn, status);
  std::snprintf(column.table_name, sizeof column.table_name, "%s", view_name);
  std::snprintf(column.raster_column, sizeof column.raster_column, "%s", column_name);
  column.rastercolumn_mask |= kOnView;
  if (VL_ERROR_CODE status = DB_rastercolumn_verify_table(conn->dbms, &column); status != 0)
    return failed(conn, status);
  int32_t multiversion = 0;
  if (VL_ERROR_CODE status = register_rastercolumn_verify(conn->registry, &column, &multiversion);
      status != 0)
    return status;
  if (VL_ERROR_CODE status = take_number(conn, &column); status != 0)
    return status;
  column.base_rastercolumn_id = base_rastercolumn_id;
  if (VL_ERROR_CODE status = insert_definition(conn, column); status != 0)
    return status;
  const int32_t id = column.rastercolumn_id;
  if (VL_ERROR_CODE status =
          DB_rastercolumn_create_views(conn->dbms, id, column.table_name, base_rastercolumn_id);
      status != 0) {
    KeptError kept(conn);
    kept.keep_dbms_error(status);
    DB_rastercolumn_drop_views(conn->dbms, id);
    withdraw(conn, id);
    roll_back(conn);
    return status;
  }
  if (VL_ERROR_CODE status = administrator_select(conn, column, true); status != 0) {
    KeptError kept(conn);
    if (status != -37)
      kept.keep_dbms_error(status);
    withdraw(conn, id);
    roll_back(conn);
    return status;
  }
  if (!conn->in_user_transaction) {
    if (VL_ERROR_CODE status = DB_trans_updt_commit(conn->dbms); status != 0) {
      KeptError kept(conn);
      kept.keep_dbms_error(status);
      administrator_select(conn, column, false);
      withdraw(conn, id);
      roll_back(conn);
      return status;
    }
  }
  register_creation(conn, column);
  return 0;
}
