// A business table dropped or emptied with the parts that hang on it: its
// raster columns, XML columns, registration and layer. The table's lock in the per-process
// cache keeps other connections out while it changes.
#include "schema/connection_services.h"
#include "schema/rasters.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/registering.h"
#include "schema/tables.h"
#include "schema/tables/table_layer.h"
#include "schema/tables/table_steps.h"
#include "schema/xml/xml_table_columns.h"
#include "vlm_dblayers.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbtables.h"

namespace
{

using namespace tables;

constexpr VL_ERROR_CODE kLayerMissing = -20;

// The table's layer, when it has one (*layer keeps no coordinate
// reference); 0 or the look-up's failure.
VL_ERROR_CODE find_table_layer(Server_Connection *conn, const char *table, bool *has_layer,
                               VL_LAYERINFO *layer)
{
  VL_LAYERINFO *cached = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(conn->dbms, nullptr, table,
                                                               nullptr, conn->user_name, &cached);
  *has_layer = cached != nullptr && (status == 0 || status == kLayerMissing ||
                                     status == kInsufficientPermissions);
  if (*has_layer) {
    *layer = *cached;
    layer->coordref = nullptr;
    return 0;
  }
  return status == kLayerMissing ? 0 : failed(conn, status);
}

VL_ERROR_CODE truncate_table(Server_Connection *conn, const char *table,
                             const VL_REGINFO &registration, bool registered)
{
  if (registration.flags & kFlagView)
    return kNotOnView;
  if (VL_ERROR_CODE status = DB_table_truncate(conn->dbms, table); status != 0)
    return failed(conn, status);
  if (registered && (registration.flags & kFlagRaster)) {
    if (VL_ERROR_CODE status = rastercolumn_remove_registered(conn, table, &registration, 0);
        status != 0)
      return failed(conn, status);
  }
  if (VL_ERROR_CODE status = register_table_truncation(conn->registry, table); status != 0)
    return failed(conn, status);
  if (registered && (registration.flags & kFlagXml)) {
    if (VL_ERROR_CODE status = xml::empty_table_xml_columns(conn, table, registration))
      return status;
  }
  return commit_unless_user_transaction(conn);
}

// A table of that name, else a view of it.
VL_ERROR_CODE drop_table_or_view(Server_Connection *conn, const char *table)
{
  VL_ERROR_CODE status = DB_table_drop(conn->dbms, table);
  if (status != kTableMissing)
    return status;
  const VL_ERROR_CODE view_status = DB_view_drop(conn->dbms, table);
  return view_status == kViewMissing ? kTableMissing : view_status;
}

VL_ERROR_CODE drop_table(Server_Connection *conn, const char *table,
                         const VL_REGINFO &registration, bool registered)
{
  // The XML columns' storage goes while the table still describes them.
  if (registered && (registration.flags & kFlagXml)) {
    if (VL_ERROR_CODE status = xml::remove_table_xml_columns(conn, table, registration))
      return status;
  }
  VL_ERROR_CODE status = drop_table_or_view(conn, table);
  if (status != 0 && status != kTableMissing)
    return failed(conn, status);
  // A table already gone may still leave raster columns behind. A registered
  // table keeps the registration read before the drop: read again, it would
  // check the privileges of a table no longer there.
  if ((registered && (registration.flags & kFlagRaster)) || status == kTableMissing) {
    const VL_ERROR_CODE removed =
        registered ? rastercolumn_remove_registered(conn, table, &registration, 1)
                   : rastercolumn_remove(conn, table, nullptr, 1);
    if (status == 0 && removed != 0 && removed != kTableMissing)
      status = failed(conn, removed);
  }
  if (VL_ERROR_CODE removed = register_table_deletion(conn->registry, table);
      removed != 0 && status == 0)
    status = failed(conn, removed);
  if (VL_ERROR_CODE committed = commit_unless_user_transaction(conn);
      committed != 0 && status == 0)
    status = committed;
  if (status != 0)
    failed(conn, status);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE table_delete(Server_Connection *conn, const char *table, int32_t drop)
{
  bool has_layer = false;
  VL_LAYERINFO layer{};
  if (VL_ERROR_CODE status = find_table_layer(conn, table, &has_layer, &layer); status != 0)
    return status;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  const bool registered = status == 0;
  bool lock_needed = registered;
  if (status == kTableMissing && registration.reg_id > 0) {
    lock_needed = true;
  } else if (status != 0 && status != kNotRegistered && status != kTableMissing &&
             status != kViewMissing) {
    return failed(conn, status);
  }
  if (!registered) {
    const int32_t id = registration.reg_id;
    registration = VL_REGINFO{};
    registration.reg_id = id;
  }
  if (registered && operation_restricted(conn, &registration, kFlagSchemaRestricted) != 0)
    return -289;
  ExclusiveTableLock lock(conn);
  if (lock_needed) {
    if ((status = lock.take(registration.reg_id)) != 0)
      return status;
  }
  if ((status = check_table_owner(conn, table)) != 0)
    return status;
  // A layer that cannot go keeps its table as well.
  if (has_layer && (status = check_layer_removable(conn, layer)) != 0)
    return status;
  status = drop ? drop_table(conn, table, registration, registered)
                : truncate_table(conn, table, registration, registered);
  lock.release();
  // The table goes first and its layer last, so that a table already gone
  // still loses its layer.
  if (has_layer && (status == 0 || status == kTableMissing || status == kViewMissing))
    status = remove_table_layer(conn, layer, status == kTableMissing || drop != 0);
  return status;
}
