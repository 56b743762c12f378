// A layer's definition rows given a new extent, deleted and renamed.
#include <cstdio>
#include <memory>

#include "core/definition_binds.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "dbtune/layer_config.h"
#include "layers/cache/layers_cache.h"
#include "layers/definitions/geometry_columns.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dblayers.h"

namespace
{

constexpr const char *kExtentBlock =
    "DECLARE layer_id  vlm.layers_util.layer_id_t; minx      vlm.layers.minx%TYPE; miny      "
    "vlm.layers.miny%TYPE; maxx      vlm.layers.maxx%TYPE; maxy      vlm.layers.maxy%TYPE; minz "
    "     vlm.layers.minz%TYPE; minm      vlm.layers.minm%TYPE; maxz      vlm.layers.maxz%TYPE; "
    "maxm      vlm.layers.maxm%TYPE; BEGIN /* Velmor plsql */ layer_id := :wanted_layer_id; minx "
    "    := :new_minx; miny     := :new_miny; maxx     := :new_maxx; maxy     := :new_maxy; minz "
    "    := :new_minz; minm     := :new_minm; maxz     := :new_maxz; maxm     := :new_maxm; "
    "vlm.layers_util.update_layer_extent (layer_id, minx, miny, maxx, maxy, minz, minm, maxz, "
    "maxm);:sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";

constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.delete_layer (:layer_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr const char *kRenameBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.change_layer_table_name (:table_name, :layer_id); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

constexpr int32_t kExtentFromKeyword = 0x40;

bool bounds_given(const DB_LAYER_CONFIG &config)
{
  return config.SDO_DIM[0].SDO_LB != -1.0 && config.SDO_DIM[0].SDO_UB != -1.0 &&
         config.SDO_DIM[1].SDO_LB != -1.0 && config.SDO_DIM[1].SDO_UB != -1.0;
}

// The metadata row of an Oracle Spatial layer brought to the extent: its
// first two dimensions rewritten, or a row built for the layer.
int32_t metadata_to_extent(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                           const DB_LAYER_CONFIG &config, const VL_ENVELOPE &extent)
{
  DB_SDO_METADATA metadata{};
  const int32_t status = db_sqltype_select_sdo_geom_metadata(instance, layer->owner, layer->table,
                                                             layer->spatial_column, 0, &metadata);
  if (status == DB_SDO_METADATA_NOT_FOUND) {
    layer->envelope = extent;
    if (int32_t built = db_sqltype_get_sdo_metadata(instance, layer, &config, 0, &metadata);
        built != 0) {
      return built;
    }
    return db_sqltype_insert_sdo_geom_metadata(instance, &metadata, 0);
  }
  if (status != 0)
    return status;
  metadata.dimensions[0].lower_bound = extent.minx;
  metadata.dimensions[0].upper_bound = extent.maxx;
  metadata.dimensions[1].lower_bound = extent.miny;
  metadata.dimensions[1].upper_bound = extent.maxy;
  return db_sqltype_update_sdo_geom_metadata(instance, &metadata, 0);
}

} // namespace

int32_t DB_sp_layers_def_update_extent(DB_INSTANCE *instance, int32_t layer_id,
                                       const VL_ENVELOPE *envelope, const VL_ZMEXTENT *zm)
{
  DB_instance_clear_xerr(instance);
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  const bool sdo = (layer->eflags & DB_LAYER_STORAGE_SDO) != 0;
  const bool geodetic = (layer->layer_mask & DB_LAYER_MASK_GEODETIC) != 0;
  std::unique_ptr<DB_LAYER_CONFIG> config;
  if (sdo) {
    config = std::make_unique<DB_LAYER_CONFIG>();
    if (int32_t status = db_read_layer_config(instance, config.get(), layer->layer_config);
        status != 0) {
      return status;
    }
  }
  VL_ENVELOPE extent = *envelope;
  if (sdo && geodetic) {
    extent = {-180.0, -90.0, 180.0, 90.0};
  } else if (sdo && (layer->eflags & kExtentFromKeyword) && bounds_given(*config)) {
    extent = {config->SDO_DIM[0].SDO_LB, config->SDO_DIM[1].SDO_LB, config->SDO_DIM[0].SDO_UB,
              config->SDO_DIM[1].SDO_UB};
  }

  static const char *const kZm[4] = {":new_minz", ":new_minm", ":new_maxz", ":new_maxm"};
  DefinitionBinds binds;
  binds.integer(":wanted_layer_id", layer_id);
  binds.real(":new_minx", extent.minx);
  binds.real(":new_miny", extent.miny);
  binds.real(":new_maxx", extent.maxx);
  binds.real(":new_maxy", extent.maxy);
  binds.zm_extent(*zm, kZm);
  if (int32_t status =
          db_package_call(instance, kExtentBlock, binds.data(), binds.count(),
                          "Error executing stored procedure vlm.layers_util.update_layer_extent");
      status != 0) {
    return status;
  }
  return sdo ? metadata_to_extent(instance, layer, *config, extent) : 0;
}

int32_t DB_sp_layers_def_delete(DB_INSTANCE *instance, int32_t layer_id)
{
  db_remove_cached_layer(instance, layer_id);
  DefinitionBinds binds;
  binds.integer(":layer_id", layer_id);
  return db_package_call(instance, kDeleteBlock, binds.data(), binds.count(),
                         "Error executing stored procedure vlm.layers_util.delete_layer");
}

int32_t DB_sp_layers_def_change_table_name(DB_INSTANCE *instance, int32_t layer_id,
                                           const char *table)
{
  // The names of the layer before the rename: a record read after it would
  // already carry the new table name.
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info(instance, nullptr, layer_id, &layer); status != 0)
    return status;
  const int32_t kind = db_layer_storage_kind_of(layer->eflags);
  DB_SDO_METADATA metadata{};
  char old_table[sizeof layer->table];
  std::snprintf(old_table, sizeof old_table, "%s", layer->table);
  if (db_is_sdo_storage_kind(kind)) {
    if (int32_t status = db_sqltype_select_sdo_geom_metadata(instance, layer->owner, layer->table,
                                                             layer->spatial_column, 0, &metadata);
        status != 0) {
      return status;
    }
  }
  DefinitionBinds binds;
  binds.text(":table_name", table);
  binds.integer(":layer_id", layer_id);
  if (int32_t status = db_package_call(
          instance, kRenameBlock, binds.data(), binds.count(),
          "Error executing stored procedure vlm.layers_util.change_layer_table_name");
      status != 0) {
    return status;
  }
  if (!db_is_sdo_storage_kind(kind))
    return 0;
  std::snprintf(metadata.table_name, sizeof metadata.table_name, "%s", table);
  if (int32_t status = db_sqltype_update_sdo_geom_metadata(instance, &metadata, 0); status != 0)
    return status;
  return db_sqltype_delete_sdo_geom_metadata(instance, metadata.owner, old_table,
                                             metadata.column_name, 0);
}
