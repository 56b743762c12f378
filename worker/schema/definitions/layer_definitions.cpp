// Layer definitions written through the server package; each success
// stamps the layers as changed, and a new or removed layer's feature ids
// start afresh.
#include <cstdio>
#include <cstdlib>

#include "layers/definitions/layer_definitions.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/hub_definitions.h"
#include "vlm_smserver.h"

namespace
{

using definitions::finish_write;
using definitions::fold_name;
using definitions::kConnectionLost;

constexpr VL_ERROR_CODE kTableNotFound = -37;
constexpr VL_ERROR_CODE kLayersTableNotFound = -78;
constexpr int32_t kOraTableMissing = 942;

// The package answers a missing table as such, or as the DBMS error of a
// table that does not exist (its code negative as the package hands it).
bool layers_table_missing(Server_Connection *conn, VL_ERROR_CODE status)
{
  return status == kTableNotFound ||
         (status == -51 &&
          std::abs(DB_instance_get_xerr(conn->dbms).ext_error) == kOraTableMissing);
}

VL_LAYERINFO folded_copy(Server_Connection *conn, const VL_LAYERINFO *layer)
{
  VL_LAYERINFO copy = *layer;
  fold_name(conn, copy.database, sizeof copy.database);
  fold_name(conn, copy.owner, sizeof copy.owner);
  fold_name(conn, copy.table, sizeof copy.table);
  fold_name(conn, copy.spatial_column, sizeof copy.spatial_column);
  return copy;
}

// A new layer's feature ids start at its minimum id.
int32_t minimum_id_start(void *context, int32_t)
{
  return layer_get_minimum_id(static_cast<const VL_LAYERINFO *>(context));
}

} // namespace

extern "C" {

int32_t layer_get_minimum_id(const VL_LAYERINFO *layer)
{
  return static_cast<int32_t>(layer->minimum_id) - 1;
}

VL_ERROR_CODE Hub_Layer_Insert_Def(Server_Connection *conn, const VL_LAYERINFO *layer)
{
  VL_LAYERINFO copy = folded_copy(conn, layer);
  VL_ERROR_CODE status = DB_sp_layers_def_insert(conn->dbms, &copy);
  if (layers_table_missing(conn, status))
    status = kLayersTableNotFound;
  if (status == kConnectionLost)
    return status;
  if (status == 0)
    status = SM_layer_touch(conn->sm_server, layer->layer_id);
  if (status == 0)
    status = SM_layer_clear_fids(conn->sm_server, layer->layer_id);
  if (status == 0)
    status = SM_layer_set_fid_start(conn->sm_server, layer->layer_id, minimum_id_start,
                                    const_cast<VL_LAYERINFO *>(layer));
  return finish_write(conn, status);
}

VL_ERROR_CODE Hub_Layer_Update_Def(Server_Connection *conn, const VL_LAYERINFO *layer)
{
  VL_LAYERINFO copy = folded_copy(conn, layer);
  definitions::convert_keyword(conn, copy.layer_config);
  VL_ERROR_CODE status = DB_sp_layers_def_update(conn->dbms, &copy);
  if (status == kConnectionLost)
    return status;
  if (status == 0)
    status = SM_layer_touch(conn->sm_server, layer->layer_id);
  return finish_write(conn, status);
}

VL_ERROR_CODE Hub_Layer_Delete_Def(Server_Connection *conn, int32_t layer_id)
{
  VL_ERROR_CODE status = DB_sp_layers_def_delete(conn->dbms, layer_id);
  if (status == kConnectionLost)
    return status;
  if (status == 0)
    status = SM_layer_touch(conn->sm_server, layer_id);
  if (status == 0)
    status = SM_layer_clear_fids(conn->sm_server, layer_id);
  return finish_write(conn, status);
}

VL_ERROR_CODE Hub_Layer_Rename(Server_Connection *conn, int32_t layer_id, const char *table)
{
  char name[sizeof VL_LAYERINFO{}.table] = "";
  std::snprintf(name, sizeof name, "%s", table);
  fold_name(conn, name, sizeof name);
  VL_ERROR_CODE status = DB_sp_layers_def_change_table_name(conn->dbms, layer_id, name);
  if (status == kConnectionLost)
    return status;
  if (status == 0)
    status = SM_layer_touch(conn->sm_server, layer_id);
  return finish_write(conn, status);
}

} // extern "C"
