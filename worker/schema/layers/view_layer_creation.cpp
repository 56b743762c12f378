// A view layer: its definition, the views over the base layer's storage
// tables, their grants and the view's registration flag, written in one
// update transaction; a failure after the definition was written takes
// every step back and commits that, since the views' DDL commits.
#include "schema/layers/view_layer_creation.h"

#include <cstdio>

#include "layers/ddl/business_table.h"
#include "layers/removal/layer_removal.h"
#include "layers/storage/layer_tables.h"
#include "layers/verify/layer_verify.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers/layer_change.h"
#include "schema/registration_names.h"
#include "schema/layers/stored_layer.h"
#include "schema/registering.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbtables.h"

namespace
{

constexpr VL_ERROR_CODE kNoLayerNumber = -16;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr int32_t kViewLayer = 0x20000000;
constexpr int32_t kRegisteredLayer = 0x4;

// The steps taken so far, taken back by fail().
class ViewLayerUndo
{
public:
  ViewLayerUndo(Server_Connection *conn, LayerChange &change, const VL_LAYERINFO &layer)
      : conn_(conn), change_(change), layer_(layer)
  {
  }
  bool defined = false, viewed = false, granted = false;

  // The failure, with the DBMS layer's error taken into the connection's
  // record first unless `keep_record`.
  VL_ERROR_CODE fail(VL_ERROR_CODE status, bool keep_record = false)
  {
    if (!keep_record)
      schema_copy_dbms_error(conn_);
    const VL_ERROR saved = conn_->error;
    DB_INSTANCE *db = conn_->dbms;
    change_.restart();
    if (granted)
      DB_layer_grant_vlm_privileges(db, &layer_, 0);
    if (viewed)
      DB_layer_drop_views(db, layer_.layer_id, layer_.table, layer_.eflags);
    const bool deleted = defined && Hub_Layer_Delete_Def(conn_, layer_.layer_id) == 0;
    if (deleted || !defined)
      Hub_Layer_Release_Number(conn_, layer_.layer_id);
    change_.commit();
    conn_->error = saved;
    return status;
  }

private:
  Server_Connection *conn_;
  LayerChange &change_;
  const VL_LAYERINFO &layer_;
};

// The base layer's record made the view layer's.
VL_ERROR_CODE view_record(Server_Connection *conn, const char *view, const char *column,
                          int32_t base_layer_id, StoredLayer *record)
{
  VL_LAYERINFO *base = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info(conn->dbms, nullptr, base_layer_id, &base);
  if (status == 0)
    status = DB_layer_info_copy(&record->record, base);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  VL_LAYERINFO &layer = record->record;
  char database[32] = "", owner[32] = "", table[160] = "";
  if ((status = DB_table_parse_name(conn->dbms, view, database, owner, table)) != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if ((status = registration_owner_field(conn->converted_user_name, layer.owner)) != 0)
    return status;
  std::snprintf(layer.table, sizeof layer.table, "%s", table);
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "%s", column);
  layer.base_layer_id = base_layer_id;
  layer.eflags |= kViewLayer;
  return 0;
}

// True when the view's registration carries the layer flag.
bool already_registered(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(layer.owner, layer.table, name);
  VL_REGINFO registration{};
  return registration_get_by_name(conn->registry, name, &registration) == 0 &&
         (registration.flags & kRegisteredLayer) != 0;
}

} // namespace

VL_ERROR_CODE layer_view_create(Server_Connection *conn, const char *view, const char *column,
                                int32_t base_layer_id)
{
  LayerChange change(conn);
  if (VL_ERROR_CODE status = change.begin(); status != 0)
    return status;
  StoredLayer record;
  VL_LAYERINFO &layer = record.record;
  if (VL_ERROR_CODE status = view_record(conn, view, column, base_layer_id, &record); status != 0)
    return status;
  if (VL_ERROR_CODE status = DB_layer_verify_table(conn->dbms, &layer); status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  int32_t multiversion = 0;
  if (VL_ERROR_CODE status = register_layer_verify(conn->registry, &layer, &multiversion);
      status != 0) {
    return status;
  }
  const int32_t id = Hub_Layer_Obtain_Number(conn);
  if (id <= 0)
    return id < 0 ? id : kNoLayerNumber;
  layer.layer_id = id;
  ViewLayerUndo undo(conn, change, layer);
  if (VL_ERROR_CODE status = Hub_Layer_Insert_Def(conn, &layer); status != 0) {
    if (status == kInsufficientPermissions)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Check that table permisions (SELECT/UPDATE/INSERT/DELETE)\nhave been "
                       "granted to %s.\n",
                       conn->converted_user_name);
    return undo.fail(status, true);
  }
  undo.defined = true;
  if (VL_ERROR_CODE status =
          DB_layer_create_views(conn->dbms, id, layer.table, layer.eflags, base_layer_id);
      status != 0) {
    return undo.fail(status);
  }
  undo.viewed = true;
  if (VL_ERROR_CODE status = DB_layer_grant_vlm_privileges(conn->dbms, &layer, 1); status != 0)
    return undo.fail(status);
  undo.granted = true;
  // Registered inside the transaction: a view layer whose registration
  // fails is not left behind. The view of an Oracle Spatial layer was
  // registered with the layer flag already.
  if (VL_ERROR_CODE status =
          already_registered(conn, layer) ? 0 : register_layer_creation(conn->registry, &layer);
      status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Error %d occured when attempting to register layer %s.%s/%s.\n", status,
                     layer.owner, layer.table, layer.spatial_column);
    return undo.fail(status, true);
  }
  if (VL_ERROR_CODE status = change.commit(); status != 0)
    return undo.fail(status, true);
  return 0;
}
