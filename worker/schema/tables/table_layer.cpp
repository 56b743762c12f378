#include "schema/tables/table_layer.h"

#include <strings.h>

#include "core/layer_storage.h"
#include "layers/removal/layer_removal.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers/layer_change.h"
#include "schema/layers/view_layer_ids.h"
#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/tables/table_steps.h"
#include "streams/server_stream.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_errlog.h"
#include "vlm_smserver.h"

namespace tables
{

namespace
{

constexpr VL_ERROR_CODE kLayerMissing = -20;

bool is_view_layer(const VL_LAYERINFO &layer)
{
  return (layer.eflags & DB_LAYER_VIEW) != 0;
}

// Missing objects and privileges are warnings: the layer still goes.
VL_ERROR_CODE drop_storage(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  const bool view = is_view_layer(layer);
  const VL_ERROR_CODE status =
      view ? DB_layer_drop_views(conn->dbms, layer.layer_id, layer.table, layer.eflags)
           : DB_layer_drop_tables(conn->dbms, layer.layer_id);
  if (status == kInsufficientPermissions || status == kLayerMissing ||
      status == (view ? kViewMissing : kTableMissing)) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Warning: the %s of layer %d could not be dropped by user %s (%d).\n",
                     view ? "views" : "tables", layer.layer_id, conn->user_name, status);
    return 0;
  }
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE empty_layer(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  if (is_view_layer(layer))
    return kNotOnView;
  char table[DB_QUALIFIED_NAME_SIZE] = "";
  DB_table_make_name(layer.owner, layer.table, table);
  VL_REGINFO registration{};
  if (VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
      status == kNotRegistered) {
    registration = VL_REGINFO{};
  } else if (status != 0) {
    conn->error.vlm_error = status;
    return status;
  }
  if (VL_ERROR_CODE status = DB_layer_truncate(conn->dbms, layer.layer_id, &registration))
    return failed(conn, status);
  // The feature ids start again at the layer's minimum id.
  VL_ERROR_CODE status = SM_layer_clear_fids(conn->sm_server, layer.layer_id);
  if (status == 0)
    status = SM_layer_set_fid_start(
        conn->sm_server, layer.layer_id,
        [](void *context, int32_t) {
          return layer_get_minimum_id(static_cast<const VL_LAYERINFO *>(context));
        },
        const_cast<VL_LAYERINFO *>(&layer));
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE drop_layer(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  // The view layers go first: their views read the tables dropped below.
  if (!is_view_layer(layer))
    if (VL_ERROR_CODE status = view_layers_remove(conn, layer.layer_id, 1); status != 0)
      return status;
  if (VL_ERROR_CODE status = drop_storage(conn, layer); status != 0)
    return status;
  if (db_layer_storage_kind_of(layer.eflags) == DB_LAYER_STORAGE_SQL_TYPE) {
    if (VL_ERROR_CODE status = DB_layer_delete_sqltype_metadata(conn->dbms, &layer))
      return failed(conn, status);
  }
  SM_layer_clear_fids(conn->sm_server, layer.layer_id);
  if (VL_ERROR_CODE status = Hub_Layer_Delete_Def(conn, layer.layer_id); status != 0)
    return status == kLayerMissing ? status : failed(conn, status);
  Hub_Layer_Release_Number(conn, layer.layer_id);
  return 0;
}

} // namespace

VL_ERROR_CODE check_layer_removable(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  if (strcasecmp(layer.owner, conn->user_name) != 0 &&
      !DB_instance_user_is_vlm_admin(conn->dbms, conn->user_name))
    return kInsufficientPermissions;
  return 0;
}

VL_ERROR_CODE remove_table_layer(Server_Connection *conn, const VL_LAYERINFO &layer, bool drop)
{
  LayerChange change(conn);
  if (VL_ERROR_CODE status = change.begin(); status != 0)
    return status;
  if (VL_ERROR_CODE status = stream_check_active_layers(conn, layer.layer_id); status != 0) {
    conn->error.vlm_error = status;
    return status;
  }
  if (VL_ERROR_CODE status = change.lock(layer.layer_id); status != 0)
    return status;
  const VL_ERROR_CODE status = drop ? drop_layer(conn, layer) : empty_layer(conn, layer);
  if (status != 0)
    return status;
  return change.commit();
}

} // namespace tables
