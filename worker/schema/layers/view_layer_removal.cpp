#include <cstdlib>

#include "layers/removal/layer_removal.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers/stored_layer.h"
#include "schema/layers/view_layer_ids.h"
#include "schema/registering.h"
#include "schema/schema_errors.h"
#include "vlm_dblayers.h"

namespace
{
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kLayerNotFound = -20;

VL_ERROR_CODE remove_view_layer(Server_Connection *conn, int32_t id, int32_t unregister)
{
  VL_LAYERINFO *cached = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info(conn->dbms, nullptr, id, &cached);
  if (status == kInsufficientPermissions) {
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Check that table permisions (SELECT/UPDATE/INSERT/DELETE) have been granted "
                     "to %s.\n",
                     conn->converted_user_name);
    return 0;
  }
  StoredLayer view;
  if (status == 0)
    status = DB_layer_info_copy(&view.record, cached);
  if (status == 0)
    status = DB_layer_drop_views(conn->dbms, id, view.record.table, view.record.eflags);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  if ((status = Hub_Layer_Delete_Def(conn, id)) == kLayerNotFound)
    return status;
  Hub_Layer_Release_Number(conn, id);
  return unregister ? register_layer_deletion(conn->registry, &view.record) : 0;
}

} // namespace

VL_ERROR_CODE view_layers_remove(Server_Connection *conn, int32_t layer_id, int32_t unregister)
{
  int32_t count = 0;
  int32_t *ids = nullptr;
  VL_ERROR_CODE status = view_layer_collect_ids(conn, layer_id, &count, &ids);
  for (int32_t i = 0; status == 0 && i < count; ++i)
    status = remove_view_layer(conn, ids[i], unregister);
  std::free(ids);
  return status;
}
