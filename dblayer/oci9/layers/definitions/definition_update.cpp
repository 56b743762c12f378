// The alterable columns of a layer's LAYERS row and its spatial reference.
#include <memory>
#include <string>

#include "core/db_sda.h"
#include "core/definition_binds.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/layer_config.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/spatial_refs/spatial_references.h"
#include "vlm_dbnames.h"

namespace
{

constexpr const char *kUpdateBlock =
    "DECLARE layer  vlm.layers_util.layer_record_t; BEGIN /* Velmor plsql */ layer.layer_id := "
    ":layer_id; layer.description := :description; layer.gsize1 := :gsize1; layer.gsize2 := "
    ":gsize2; layer.gsize3 := :gsize3; layer.minx := :minx; layer.miny := :miny; layer.maxx := "
    ":maxx; layer.maxy := :maxy; layer.minz := :minz; layer.minm := :minm; layer.maxz := :maxz; "
    "layer.maxm := :maxm; layer.eflags := :eflags; layer.layer_mask := :layer_mask; "
    "layer.layer_config := :layer_config; layer.optimal_array_size := :optimal_array_size; "
    "layer.stats_date := :stats_date; layer.minimum_id := :minimum_id; "
    "vlm.layers_util.update_layer (layer); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
    "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";

constexpr const char *kSpatialTextBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.update_spatial_references (:layer_id,:srtext); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

constexpr const char *kLayerSridBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.update_layer_srid (:layer_id,:srid); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr int32_t kNullInAggregate = 24347;
constexpr int32_t kConnectionLost = -69;

bool connection_gone(const DB_INSTANCE *instance)
{
  return instance->error.ext_error == 3114 || instance->error.ext_error == 1092;
}

// The layers and raster columns that use the layer's spatial reference,
// into *users; 0 or a status.
int32_t count_reference_users(DB_INSTANCE *instance, int32_t layer_id, int32_t *users)
{
  char layers[DB_QUALIFIED_NAME_SIZE];
  char rasters[DB_QUALIFIED_NAME_SIZE];
  db_make_layer_table_name(layers);
  db_make_rascol_table_name(rasters);
  const std::string sql = std::string("SELECT COUNT(DISTINCT a.layer_id) + COUNT(DISTINCT "
                                      "b.rastercolumn_id) FROM ") +
                          layers + " a, " + rasters +
                          " b WHERE a.srid = b.srid (+) AND a.srid = (SELECT srid FROM " + layers +
                          " WHERE layer_id = :layer_id)";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  sda.binds_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    if (connection_gone(instance)) {
      instance->error.vlm_error = kConnectionLost;
      return kConnectionLost;
    }
    VLS_print_vlmerr(instance->log, 0, "DB_sp_layers_def_update OCI oparse error.\n");
    db_transaction_rollback(instance);
    return status;
  }
  *users = 0;
  int32_t status =
      db_sda_define_by_pos(&sda, 1, users, sizeof *users, SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&sda, ":layer_id", &layer_id, sizeof layer_id, SQLT_INT, nullptr,
                                 nullptr);
  if (status == 0) {
    status = db_sda_execute_and_fetch(&sda, 1);
    if (status == kNullInAggregate)
      status = 0;
  }
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "DB_sp_layers_def_update() OCI error (%d).\n", status);
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

// A spatial reference of the layer's own, found or added, and the layer
// pointed at it.
int32_t repoint_layer(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  int32_t auth_srid = 0;
  if ((layer->eflags & DB_LAYER_STORAGE_SDO) && layer->layer_config[0] != '\0') {
    auto config = std::make_unique<DB_LAYER_CONFIG>();
    if (int32_t status = db_read_layer_config(instance, config.get(), layer->layer_config);
        status != 0) {
      return status;
    }
    auth_srid = config->SDO_SRID;
  }
  int32_t srid = 0;
  if (int32_t status = db_sp_get_srid(instance, layer->coordref, &srid, auth_srid); status != 0)
    return status;
  DefinitionBinds binds;
  binds.integer(":layer_id", layer->layer_id);
  binds.integer(":srid", srid);
  return db_package_call(instance, kLayerSridBlock, binds.data(), binds.count(),
                         "Error executing stored procedure vlm.layers_util.update_layers_srid");
}

} // namespace

int32_t DB_sp_layers_def_update(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  DB_instance_clear_xerr(instance);
  static const char *const kZm[4] = {":minz", ":minm", ":maxz", ":maxm"};
  DefinitionBinds binds;
  binds.integer(":layer_id", layer->layer_id);
  binds.text(":description", layer->description);
  binds.real(":gsize1", layer->grid_sizes[0]);
  binds.real(":gsize2", layer->grid_sizes[1]);
  binds.real(":gsize3", layer->grid_sizes[2]);
  binds.real(":minx", layer->envelope.minx);
  binds.real(":miny", layer->envelope.miny);
  binds.real(":maxx", layer->envelope.maxx);
  binds.real(":maxy", layer->envelope.maxy);
  binds.zm_extent(layer->zm_extent, kZm);
  binds.integer(":eflags", layer->eflags);
  binds.integer(":layer_mask", layer->layer_mask);
  binds.text(":layer_config", layer->layer_config);
  binds.integer(":optimal_array_size", layer->optimal_array_size, layer->optimal_array_size == 0);
  binds.integer(":stats_date", layer->stats_date, true);
  binds.integer(":minimum_id", static_cast<int32_t>(layer->minimum_id));
  if (int32_t status =
          db_package_call(instance, kUpdateBlock, binds.data(), binds.count(),
                          "Error executing stored procedure vlm.layers_util.update_layer");
      status != 0) {
    return status;
  }

  int32_t users = 0;
  if (int32_t status = count_reference_users(instance, layer->layer_id, &users); status != 0)
    return status;
  if (users < 1) {
    VLS_print_vlmerr(instance->log, 0, "DB_sp_layers_def_update error.\n");
    db_transaction_rollback(instance);
    return -51;
  }
  if (users > 1)
    return repoint_layer(instance, layer);
  DefinitionBinds text;
  text.integer(":layer_id", layer->layer_id);
  text.text(":srtext", layer->coordref && layer->coordref->text ? layer->coordref->text : "");
  return db_package_call(
      instance, kSpatialTextBlock, text.data(), text.count(),
      "Error executing stored procedure vlm.layers_util.update_spatial_references");
}
