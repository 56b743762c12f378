// A raster column removed, or emptied keeping its definition. No
// transaction of its own: the DBMS layer's DDL commits.
#include "schema/connection_services.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/rasters.h"
#include "schema/rasters/raster_steps.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/rasters/rastercolumn_registering.h"
#include "schema/registry.h"
#include "vlm_dbnames.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbraster_views.h"
#include "vlm_dbtrans.h"
#include "vlm_errlog.h"
#include "vlm_smserver.h"

namespace
{

using namespace rasters;

constexpr int32_t kMultiversion = 0x8;
constexpr int32_t kView = 0x80;
constexpr VL_ERROR_CODE kNotOnView = -251;

void drop_id_sequences(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  SM_raster_clear_ids(conn->sm_server, &column);
  SM_rasterband_clear_ids(conn->sm_server, &column);
}

VL_ERROR_CODE empty(Server_Connection *conn, const VL_RASCOLINFO &column,
                    const VL_REGINFO &registration)
{
  if (registration.flags & kView)
    return kNotOnView;
  if (VL_ERROR_CODE status = DB_rastercolumn_truncate_tables(conn->dbms, &column, &registration);
      status != 0)
    return failed(conn, status);
  drop_id_sequences(conn, column);
  return 0;
}

// Puts the trigger back after a failed step (plain tables only).
VL_ERROR_CODE restore_trigger(Server_Connection *conn, const VL_RASCOLINFO &column,
                              const VL_REGINFO &registration, VL_ERROR_CODE status)
{
  KeptError kept(conn);
  kept.keep_dbms_error(status);
  if (!(registration.flags & kMultiversion))
    DB_rastercolumn_create_user_trigger(conn->dbms, &column);
  return status;
}

// The views of a raster column on a view; missing views and privileges
// are warnings.
VL_ERROR_CODE drop_views(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  const VL_ERROR_CODE status = DB_rastercolumn_drop_views(conn->dbms, column.rastercolumn_id);
  if (status == -25)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: user %s did not have permissions to drop view(s) for raster "
                     "column %d.\n",
                     conn->user_name, column.rastercolumn_id);
  else if (status == -239)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: raster column %d related view(s) do not exist, or not visible to "
                     "user %s.\n",
                     column.rastercolumn_id, conn->user_name);
  else if (status != 0)
    return failed(conn, status);
  return 0;
}

// The business column set to NULL and the tables dropped; missing objects
// and privileges are warnings.
VL_ERROR_CODE drop_tables(Server_Connection *conn, const VL_RASCOLINFO &column,
                          const VL_REGINFO &registration)
{
  const int32_t id = column.rastercolumn_id;
  if (registration.reg_id > 0) {
    const VL_ERROR_CODE status = DB_rastercolumn_set_null(conn->dbms, &column, &registration);
    if (status == -25)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Warning: user %s does not have UPDATE permission on the business table "
                       "for raster column %d.\n",
                       conn->user_name, id);
    else if (status == -37)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Warning: business table for raster column %d does not exist, or not "
                       "visible to user %s.\n",
                       id, conn->user_name);
    else if (status != 0)
      return restore_trigger(conn, column, registration, status);
  }
  const VL_ERROR_CODE status = DB_rastercolumn_drop_tables(conn->dbms, id);
  if (status == -25)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: user %s did not have permissions to drop table(s) for raster "
                     "column %d.\n",
                     conn->user_name, id);
  else if (status == -37)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: raster column %d related table(s) do not exist, or not visible to "
                     "user %s.\n",
                     id, conn->user_name);
  else if (status != 0)
    return restore_trigger(conn, column, registration, status);
  return 0;
}

VL_ERROR_CODE drop_trigger(Server_Connection *conn, const VL_RASCOLINFO &column)
{
  const VL_ERROR_CODE status = DB_rastercolumn_drop_user_trigger(conn->dbms, column.rastercolumn_id);
  if (status == 0)
    return 0;
  if (status == -25) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Check that table permision (ALTER TABLE) has been granted to %s.\n",
                     conn->user_name);
    return failed(conn, -25);
  }
  failed(conn, status);
  return -51;
}

VL_ERROR_CODE remove(Server_Connection *conn, const VL_RASCOLINFO &column,
                     const VL_REGINFO &registration)
{
  const bool view = registration.flags & kView;
  if (!view && !(registration.flags & kMultiversion)) {
    if (VL_ERROR_CODE status = drop_trigger(conn, column); status != 0)
      return status;
  }
  const VL_ERROR_CODE dropped =
      view ? drop_views(conn, column) : drop_tables(conn, column, registration);
  if (dropped != 0)
    return dropped;
  drop_id_sequences(conn, column);
  const int32_t id = column.rastercolumn_id;
  if (VL_ERROR_CODE status = Hub_RasterColumn_Delete_Def(conn, id); status == 0)
    Hub_RasterColumn_Release_Number(conn, id);
  else if (status != -226)
    return status;
  if (VL_ERROR_CODE status = register_rastercolumn_deletion(conn->registry, &column); status != 0)
    return status;
  // The definition and registration writes are kept: nothing else would
  // commit them.
  return conn->in_user_transaction ? 0 : DB_trans_updt_commit(conn->dbms);
}

// The raster column of table (its only one when column_name is null).
VL_ERROR_CODE find_column(Server_Connection *conn, const char *table, const char *column_name,
                          VL_RASCOLINFO *column)
{
  const VL_ERROR_CODE status = DB_rastercolumn_get_info_by_name(
      conn->dbms, nullptr, table, column_name, conn->user_name, column);
  if (status == 0)
    return 0;
  if (status == -25)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Check that table permissions (SELECT/UPDATE/INSERT/DELETE) have been "
                     "granted to %s.\n",
                     conn->user_name);
  return failed(conn, status);
}

VL_ERROR_CODE checked_remove(Server_Connection *conn, const VL_RASCOLINFO &column,
                             const VL_REGINFO &registration, int32_t remove_column)
{
  if (VL_ERROR_CODE status = check_owner(conn, column); status != 0)
    return status;
  if (operation_restricted(conn, &registration, kSchemaRestriction) != 0)
    return -289;
  return remove_column ? remove(conn, column, registration) : empty(conn, column, registration);
}

} // namespace

extern "C" VL_ERROR_CODE rastercolumn_remove(Server_Connection *conn, const char *table,
                                             const char *column_name, int32_t remove_column)
{
  VL_RASCOLINFO column{};
  if (VL_ERROR_CODE status = find_column(conn, table, column_name, &column); status != 0)
    return status;
  char name[DB_QUALIFIED_NAME_SIZE];
  business_table_name(column, name);
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, name, &registration);
      status == -220) {
    registration = VL_REGINFO{};
  } else if (status != 0) {
    conn->error.vlm_error = status;
    return status;
  }
  return checked_remove(conn, column, registration, remove_column);
}

VL_ERROR_CODE rastercolumn_remove_registered(Server_Connection *conn, const char *table,
                                             const VL_REGINFO *registration, int32_t remove_column)
{
  VL_RASCOLINFO column{};
  if (VL_ERROR_CODE status = find_column(conn, table, nullptr, &column); status != 0)
    return status;
  return checked_remove(conn, column, *registration, remove_column);
}
