#include "schema/layers/spatial_index_rebuild.h"

#include <cstring>

#include "core/layer_storage.h"
#include "layers/io_mode/layer_indexes.h"
#include "layers/sdo/sdo_index.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers/layer_io_mode.h"
#include "schema/schema_errors.h"
#include "vlm_dbspatial_index.h"

namespace
{

constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr int32_t kLoadOnly = 0x100000;
constexpr int32_t kNoSpatialIndex = 0x40000000;
constexpr double kNoGrid = -1.0;

VL_ERROR_CODE written(VL_ERROR_CODE status)
{
  return status == 0 || status == kInsufficientPermissions ? status : kDbmsError;
}

// An Oracle Spatial column's index made again with the record's
// parameters; none for a first grid size of -1.
VL_ERROR_CODE build_sdo_index(Server_Connection *conn, const VL_LAYERINFO &record,
                              int32_t *has_index)
{
  DB_INSTANCE *db = conn->dbms;
  if (!(record.eflags & kNoSpatialIndex))
    if (VL_ERROR_CODE status = db_sqltype_drop_index(db, &record); status != 0)
      return status > 0 ? kDbmsError : status;
  const VL_ERROR_CODE status = DB_sqltype_create_index(db, &record);
  if (status != 0)
    return status > 0 ? kDbmsError : status;
  *has_index = record.grid_sizes[0] == kNoGrid ? 0 : 1;
  return 0;
}

// The grid index rows written for the record's sizes and their indexes
// built; *has_index 0 for a layer without a grid.
VL_ERROR_CODE build_index(Server_Connection *conn, const VL_LAYERINFO &record, int32_t *has_index)
{
  if (record.eflags & DB_LAYER_STORAGE_SDO)
    return build_sdo_index(conn, record, has_index);
  DB_INSTANCE *db = conn->dbms;
  DB_layer_disable_spix_indices(db, record.layer_id);
  if (VL_ERROR_CODE status = DB_layer_generate_spix(db, &record, 1); status != 0)
    return status;
  if (record.grid_sizes[0] == kNoGrid) {
    *has_index = 0;
    return 0;
  }
  if (VL_ERROR_CODE status = DB_layer_enable_spix_indices(db, record.layer_id); status != 0)
    return status;
  *has_index = 1;
  return 0;
}

} // namespace

VL_ERROR_CODE layer_rebuild_spatial_index(Server_Connection *conn, LayerChange &change,
                                          const VL_LAYERINFO &stored, const VL_LAYERINFO &layer,
                                          int32_t *has_index)
{
  VL_LAYERINFO copy = stored;
  copy.eflags |= kLoadOnly;
  *has_index = (stored.eflags & kNoSpatialIndex) ? 0 : 1;
  if (VL_ERROR_CODE status = written(Hub_Layer_Update_Def(conn, &copy)); status != 0)
    return status;
  std::memcpy(copy.grid_sizes, layer.grid_sizes, sizeof copy.grid_sizes);
  const VL_ERROR_CODE status = build_index(conn, copy, has_index);
  if (status == 0)
    return 0;

  // The index is written in committed batches: the stored one is built
  // again and the stored definition written back and committed.
  schema_copy_dbms_error(conn);
  if (conn->error.vlm_error == 0)
    conn->error.vlm_error = status;
  const VL_ERROR saved = conn->error;
  VLS_print_vlmerr(&conn->error_log, 0,
                   "Error in setting new spatial index ...\nReset to layer's original spatial "
                   "index.\n");
  int32_t restored_index = 0;
  if (build_index(conn, stored, &restored_index) == 0) {
    *has_index = (stored.eflags & kNoSpatialIndex) ? 0 : 1;
    if (Hub_Layer_Update_Def(conn, &stored) == 0)
      change.commit();
    conn->error = saved;
    return status;
  }
  VLS_print_vlmerr(&conn->error_log, 0,
                   "Error in setting layer's original spatail index.\nSet layer to LOAD-ONLY I/O "
                   "mode.\n");
  copy = stored;
  copy.eflags |= kLoadOnly | kNoSpatialIndex;
  if (SV_set_load_only(conn, &copy, 0, 1) == 0 && Hub_Layer_Update_Def(conn, &copy) == 0) {
    *has_index = 0;
    change.commit();
  }
  conn->error = saved;
  return status;
}
