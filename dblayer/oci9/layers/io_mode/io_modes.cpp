#include "layers/io_mode/io_modes.h"

#include <memory>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config.h"
#include "layers/ddl/business_table.h"
#include "layers/sdo/sdo_index.h"
#include "layers/io_mode/layer_indexes.h"
#include "layers/io_mode/layer_keys.h"
#include "core/layer_storage.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/verify/layer_verify.h"
#include "vlm_dbspatial_index.h"
#include "vlm_dbtable_maintenance.h"

namespace
{

constexpr int32_t kVersioned = 0x8;
constexpr int32_t kNormalized = static_cast<int32_t>(0x80000000u);
constexpr int32_t kNoSuchIndex = -64;
constexpr const char *kTrigger = "SPCOL_DEL_CASCADE";
constexpr double kNoGrid = -1.0;

bool versioned(const VL_REGINFO *registration)
{
  return registration && (registration->flags & kVersioned);
}

bool normalized_sdo(int32_t eflags)
{
  return (eflags & kNormalized) && (eflags & DB_LAYER_STORAGE_SDO);
}

int32_t refuse_normalized(DB_INSTANCE *instance, const char *message)
{
  VLS_print_vlmerr(instance->log, 0, "%s", message);
  instance->error.vlm_error = DB_INVALID_EXTERNAL_LAYER_OPTION;
  return DB_INVALID_EXTERNAL_LAYER_OPTION;
}

// Every index of a feature-table layer dropped; failures passed over.
void drop_table_indexes(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                        const VL_REGINFO *registration)
{
  DB_layer_disable_feat_indices(instance, layer->layer_id);
  DB_layer_disable_spix_indices(instance, layer->layer_id);
  DB_layer_disable_attr_indices(instance, layer->layer_id);
  if (registration) {
    db_layer_disable_rowid_index(instance, registration->owner, registration->reg_id);
    if (versioned(registration))
      DB_layer_disable_adds_indices(instance, layer->layer_id);
  }
}

bool table_kind(int32_t kind)
{
  return kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
         kind == DB_LAYER_STORAGE_BLOB;
}

} // namespace

int32_t DB_layer_set_load_only_mode(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                    const VL_REGINFO *registration)
{
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  if (normalized_sdo(layer->eflags)) {
    return refuse_normalized(instance,
                             "DB_layer_set_load_only_mode:: \n\t\t Error: LOAD-to-NORMAL Operation "
                             "is not supported for EXTERNAL-Normalized/Spatial Type layers.\n");
  }
  if (!versioned(registration))
    db_disable_user_trigger(instance, kTrigger, layer->layer_id);
  if (table_kind(kind)) {
    drop_table_indexes(instance, layer, registration);
    return 0;
  }
  if (kind == DB_LAYER_STORAGE_SDO) {
    const int32_t status = DB_layer_disable_attr_indices(instance, layer->layer_id);
    return status == kNoSuchIndex ? 0 : status;
  }
  return 0;
}

int32_t DB_layer_set_normal_io_mode(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                    const VL_REGINFO *registration)
{
  if (normalized_sdo(layer->eflags)) {
    return refuse_normalized(instance, "DB_set_normal_io_mode: \n\t\t Error: LOAD-to-NORMAL "
                                       "Operation is not supported for this External-Normalized "
                                       "layer.\n");
  }
  // Grid sizes the layer's index kind cannot take bring the layer back
  // without its spatial index.
  bool build = true;
  int32_t warning = 0;
  const int32_t checked = DB_layer_verify_spatial_index_parameters(layer);
  if (checked == DB_SPATIAL_INDEX_NOT_CREATED) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_layer_set_normal_io_mode: \n\tCouldn't build spatial index with "
                     "parameters (%.3f, %.3f, %.3f).\n",
                     layer->grid_sizes[0], layer->grid_sizes[1], layer->grid_sizes[2]);
    build = false;
    warning = DB_SPATIAL_INDEX_NOT_CREATED;
  } else if (checked != 0) {
    return checked;
  } else if (layer->grid_sizes[0] == kNoGrid) {
    build = false;
  }
  const int32_t status = db_layer_restore_normal_io(instance, layer, registration, build);
  if (status != 0)
    return status;
  // The load's tables get their statistics before the first query; their
  // failure leaves the layer in normal mode all the same.
  const std::string table = std::string(layer->owner) + "." + layer->table;
  if (const int32_t analyzed = DB_table_update_dbms_stats(
          instance, table.c_str(), nullptr, "COMPUTE", DB_STATS_TABLE | DB_STATS_LAYER_TABLES);
      analyzed != 0)
    VLS_print_vlmerr(instance->log, 0,
                     "DB_layer_set_normal_io_mode: statistics of layer %d not gathered (%d).\n",
                     layer->layer_id, analyzed);
  return warning;
}

int32_t db_layer_restore_normal_io(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                   const VL_REGINFO *registration, bool build_spatial_index)
{
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  if (!versioned(registration) && kind != DB_LAYER_STORAGE_SDO) {
    if (int32_t status = db_enable_user_trigger(instance, kTrigger, layer->layer_id); status != 0)
      return status;
  }
  if (kind == DB_LAYER_STORAGE_SDO) {
    DB_SDO_METADATA metadata{};
    if (int32_t status = db_sqltype_select_sdo_geom_metadata(
            instance, layer->owner, layer->table, layer->spatial_column, 0, &metadata);
        status != 0) {
      if (status != DB_SDO_METADATA_NOT_FOUND)
        return status;
      auto config = std::make_unique<DB_LAYER_CONFIG>();
      if (layer->layer_config[0] != '\0') {
        if (int32_t read = db_read_layer_config(instance, config.get(), layer->layer_config);
            read != 0) {
          return read;
        }
      }
      if (int32_t built = db_sqltype_get_sdo_metadata(instance, layer, config.get(), 1, &metadata);
          built != 0) {
        return built;
      }
      if (int32_t inserted = db_sqltype_insert_sdo_geom_metadata(instance, &metadata, 0);
          inserted != 0) {
        return inserted;
      }
    }
    const int32_t status = DB_layer_disable_attr_indices(instance, layer->layer_id);
    if (status != 0 && status != kNoSuchIndex)
      return status;
    return build_spatial_index ? DB_sqltype_create_index(instance, layer) : 0;
  }
  drop_table_indexes(instance, layer, registration);
  if (int32_t status = db_validate_layer_keys(instance, layer); status != 0)
    return status;
  // The grid index rows are written again before their indexes exist.
  if (build_spatial_index && table_kind(kind)) {
    if (int32_t status = DB_layer_generate_spix(instance, layer, 1); status != 0)
      return status;
  }
  if (int32_t status = DB_layer_enable_feat_indices(instance, layer->layer_id); status != 0)
    return status;
  if (int32_t status = DB_layer_enable_attr_indices(instance, layer); status != 0)
    return status;
  if (registration && registration->rowid_column[0] != '\0') {
    if (int32_t status = db_layer_enable_rowid_index(instance, registration); status != 0)
      return status;
  }
  if (build_spatial_index) {
    if (int32_t status = DB_layer_enable_spix_indices(instance, layer->layer_id); status != 0)
      return status;
  }
  if (versioned(registration))
    return DB_layer_enable_adds_indices(instance, layer, registration->reg_id);
  return 0;
}
