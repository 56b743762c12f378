// A new layer's LAYERS and GEOMETRY_COLUMNS rows.
#include <memory>
#include <string>

#include "core/dbms/dbms_release.h"
#include "core/definition_binds.h"
#include "core/instance.h"
#include "dbtune/layer_config.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "layers/definitions/geometry_columns.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/spatial_refs/spatial_references.h"
#include "vlm_dbms.h"
#include "vlm_names.h"

namespace
{

constexpr const char *kInsertBlock =
    "DECLARE layer  vlm.layers_util.layer_record_t; gcol   "
    "vlm.layers_util.geocol_record_t;BEGIN /* Velmor plsql */ layer.layer_id           := "
    ":layer_id; layer.description        := :description; layer.database_name      := "
    ":database_name; layer.table_name         := :table_name; layer.owner              := "
    ":owner; layer.spatial_column     := :spatial_column; layer.eflags             := :eflags; "
    "layer.layer_mask         := :layer_mask; layer.gsize1             := :gsize1; "
    "layer.gsize2             := :gsize2; layer.gsize3             := :gsize3; layer.minx      "
    "         := :minx; layer.miny               := :miny; layer.maxx               := :maxx; "
    "layer.maxy               := :maxy; layer.cdate              := :cdate; layer.layer_config "
    "      := :layer_config; layer.optimal_array_size := :optimal_array_size; layer.stats_date "
    "        := :stats_date; layer.minimum_id         := :minimum_id; layer.srid               "
    ":= :srid; layer.base_layer_id      := :base_layer_id; layer.minz               := :minz; "
    "layer.minm               := :minm; layer.maxz               := :maxz; layer.maxm          "
    "     := :maxm; gcol.f_table_catalog     := :f_table_catalog;gcol.f_table_schema      := "
    ":f_table_schema;gcol.f_table_name        := :f_table_name;gcol.f_geometry_column   := "
    ":f_geometry_column;gcol.g_table_catalog     := :g_table_catalog;gcol.g_table_schema      "
    ":= :g_table_schema;gcol.g_table_name        := :gcol_table_name;gcol.storage_type        "
    ":= :storage_type;gcol.geometry_type       := :geometry_type;gcol.coord_dimension     := "
    ":coord_dimension;gcol.max_ppr             := :max_ppr;gcol.srid                := "
    ":gcol_srid;vlm.layers_util.insert_layer (layer,gcol,:g_table_name); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

// The srid an Oracle Spatial layer asks of its spatial reference: the
// keyword's SDO_SRID, else that of the column's metadata row; 0 for none.
int32_t wanted_authority_srid(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t *auth_srid)
{
  *auth_srid = 0;
  if (layer->layer_config[0] != '\0') {
    auto config = std::make_unique<DB_LAYER_CONFIG>();
    if (int32_t status = db_read_layer_config(instance, config.get(), layer->layer_config);
        status != 0) {
      return status;
    }
    *auth_srid = config->SDO_SRID;
  }
  if (*auth_srid != 0)
    return 0;
  DB_SDO_METADATA metadata{};
  const int32_t status = db_sqltype_select_sdo_geom_metadata(instance, layer->owner, layer->table,
                                                             layer->spatial_column, 0, &metadata);
  if (status == DB_SDO_METADATA_NOT_FOUND)
    return 0;
  if (status != 0)
    return status;
  if (metadata.srid > 0)
    *auth_srid = metadata.srid;
  return 0;
}

} // namespace

int32_t DB_sp_layers_def_insert(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  char table[sizeof layer->table];
  std::snprintf(table, sizeof table, "%s", layer->table);
  VLS_RemoveSpaces(table);
  const DB_GEOMETRY_COLUMN column = db_geometry_column_of(layer, table);
  int32_t auth_srid = 0;
  if (db_is_sdo_storage_kind(column.storage_kind)) {
    if (int32_t status = wanted_authority_srid(instance, layer, &auth_srid); status != 0)
      return status;
  }
  DB_instance_clear_xerr(instance);
  if (table[0] == '\0')
    return DB_INVALID_LAYER_NAME;
  int32_t cdate = 0;
  DB_dbms_current_time(instance, &cdate);
  int32_t srid = 0;
  if (int32_t status = db_sp_get_srid(instance, layer->coordref, &srid, auth_srid); status != 0)
    return status;

  static const char *const kZm[4] = {":minz", ":minm", ":maxz", ":maxm"};
  DefinitionBinds binds;
  binds.integer(":layer_id", layer->layer_id);
  binds.text(":description", layer->description);
  binds.text(":database_name", layer->database, true);
  binds.text(":table_name", table);
  binds.text(":owner", layer->owner);
  binds.text(":spatial_column", layer->spatial_column);
  binds.integer(":eflags", layer->eflags);
  binds.integer(":layer_mask", layer->layer_mask);
  binds.real(":gsize1", layer->grid_sizes[0]);
  binds.real(":gsize2", layer->grid_sizes[1]);
  binds.real(":gsize3", layer->grid_sizes[2]);
  binds.real(":minx", layer->envelope.minx);
  binds.real(":miny", layer->envelope.miny);
  binds.real(":maxx", layer->envelope.maxx);
  binds.real(":maxy", layer->envelope.maxy);
  binds.integer(":cdate", cdate);
  binds.text(":layer_config", layer->layer_config);
  binds.integer(":optimal_array_size", layer->optimal_array_size, layer->optimal_array_size == 0);
  binds.integer(":stats_date", 0, true);
  binds.integer(":minimum_id", static_cast<int32_t>(layer->minimum_id));
  binds.integer(":srid", srid);
  binds.integer(":base_layer_id", layer->base_layer_id);
  binds.zm_extent(layer->zm_extent, kZm);
  binds.text(":f_table_catalog", layer->database);
  binds.text(":f_table_schema", layer->owner);
  binds.text(":f_table_name", table);
  binds.text(":f_geometry_column", layer->spatial_column);
  binds.text(":g_table_catalog", layer->database);
  binds.text(":g_table_schema", layer->owner);
  binds.text(":gcol_table_name", column.geometry_table);
  binds.integer(":storage_type", column.storage_type);
  binds.integer(":geometry_type", column.geometry_type);
  binds.integer(":coord_dimension", column.coord_dimension);
  binds.integer(":max_ppr", 0, true);
  binds.integer(":gcol_srid", srid);
  binds.text(":g_table_name", column.feature_table);
  if (int32_t status =
          db_package_call(instance, kInsertBlock, binds.data(), binds.count(),
                          "Error executing stored procedure vlm.layers_util.insert_layer");
      status != 0) {
    return status;
  }
  if (db_is_sdo_storage_kind(column.storage_kind) && layer->coordref)
    layer->coordref->srid = srid;
  db_flag_autoreg_geodetic(instance, layer);
  return 0;
}
