// An Oracle Spatial column registered as a layer with its table, and the
// geodetic mark of such a layer.
#include <cstdio>
#include <ctime>
#include <string>

#include "core/definition_binds.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/package_call.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/spatial_refs/spatial_references.h"
#include "vlm_dbms.h"
#include "vlm_names.h"

namespace
{

constexpr int32_t kAutoRegistered = 0x20;
constexpr int32_t kRegistrationRowId = 0x1;
constexpr int32_t kRegistrationLayer = 0x4;
constexpr int32_t kRegistrationView = 0x80;

constexpr const char *kRegisterBlock =
    "DECLARE layer         vlm.layers_util.layer_record_t; gcol          "
    "vlm.layers_util.geocol_record_t;registration  vlm.registry_util.registration_record_t; "
    "BEGIN /* Velmor plsql */ "
    "layer.layer_id                 := :layer_id;"
    "layer.description              := :l_description;"
    "layer.database_name            := :database_name;"
    "layer.table_name               := :l_table_name;"
    "layer.owner                    := :l_owner;"
    "layer.spatial_column           := :spatial_column;"
    "layer.eflags                   := :eflags;"
    "layer.layer_mask               := :layer_mask;"
    "layer.gsize1                   := :gsize1;"
    "layer.gsize2                   := :gsize2;"
    "layer.gsize3                   := :gsize3;"
    "layer.minx                     := :minx;"
    "layer.miny                     := :miny;"
    "layer.maxx                     := :maxx;"
    "layer.maxy                     := :maxy;"
    "layer.cdate                    := :cdate;"
    "layer.layer_config             := :layer_config;"
    "layer.optimal_array_size       := :optimal_array_size;"
    "layer.stats_date               := :stats_date;"
    "layer.minimum_id               := :l_minimum_id;"
    "layer.srid                     := :srid;"
    "layer.base_layer_id            := :base_layer_id;"
    "gcol.f_table_catalog           := :f_table_catalog;"
    "gcol.f_table_schema            := :f_table_schema;"
    "gcol.f_table_name              := :f_table_name;"
    "gcol.f_geometry_column         := :f_geometry_column;"
    "gcol.g_table_catalog           := :g_table_catalog;"
    "gcol.g_table_schema            := :g_table_schema;"
    "gcol.g_table_name              := :gcol_table_name;"
    "gcol.storage_type              := :storage_type;"
    "gcol.geometry_type             := :geometry_type;"
    "gcol.coord_dimension           := :coord_dimension;"
    "gcol.max_ppr                   := :max_ppr;"
    "gcol.srid                      := :gcol_srid;"
    "registration.registration_id   := :registration_id;"
    "registration.table_name        := :tr_table_name;"
    "registration.owner             := :tr_owner;"
    "registration.rowid_column      := :rowid_column;"
    "registration.description       := :tr_description;"
    "registration.object_flags      := :object_flags;"
    "registration.registration_date := :registration_date;"
    "registration.config_keyword    := :config_keyword;"
    "registration.minimum_id        := :tr_minimum_id;"
    "registration.imv_view_name     := :imv_view_name;"
    "vlm.sdo_util.register_layer (layer,gcol,registration); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr const char *kLayerMaskBlock =
    "BEGIN /* Velmor plsql */ vlm.layers_util.update_layer_mask (:layer_id,:layer_mask); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

// The OpenGIS geometry type of the layer's flags: nil 0, points 1 (7
// multipart), lines 3 (9), areas 5 (11), more than one kind 6.
int32_t geometry_type_of(int32_t flags)
{
  const bool multipart = (flags & 0x40000) != 0;
  const bool points = (flags & 0x2) != 0;
  const bool lines = (flags & (0x4 | 0x8)) != 0;
  const bool areas = (flags & 0x10) != 0;
  int32_t type = 0;
  if (points)
    type = multipart ? 7 : 1;
  if (lines)
    type = multipart ? 9 : 3;
  if (areas)
    type = multipart ? 11 : 5;
  if (points + lines + areas > 1)
    type = 6;
  return type;
}

} // namespace

extern "C" int32_t DB_layer_register_spatial_table(DB_INSTANCE *instance, VL_LAYERINFO *layer,
                                                   VL_REGINFO registration)
{
  std::snprintf(registration.owner, sizeof registration.owner, "%s", layer->owner);
  std::snprintf(registration.description, sizeof registration.description, "%s",
                layer->description);
  std::snprintf(registration.config_keyword, sizeof registration.config_keyword, "%s",
                layer->layer_config);
  registration.flags |= kRegistrationLayer;
  registration.minimum_id = 1;
  int32_t cdate = 0;
  DB_dbms_current_time(instance, &cdate);
  const int32_t geometry_type = geometry_type_of(layer->eflags);
  if (layer->eflags & DB_LAYER_VIEW)
    registration.flags |= kRegistrationView;
  DB_instance_clear_xerr(instance);
  char table[sizeof layer->table];
  std::snprintf(table, sizeof table, "%s", layer->table);
  VLS_RemoveSpaces(table);
  if (table[0] == '\0')
    return DB_INVALID_LAYER_NAME;
  std::snprintf(registration.table_name, sizeof registration.table_name, "%s", table);
  int32_t srid = 0;
  if (int32_t status = db_sp_get_srid(instance, layer->coordref, &srid, 0); status != 0)
    return status;
  layer->coordref->srid = srid;

  const bool row_ids = (registration.flags & kRegistrationRowId) != 0;
  DefinitionBinds binds;
  binds.integer(":layer_id", layer->layer_id);
  binds.text(":l_description", layer->description);
  binds.text(":database_name", layer->database);
  binds.text(":l_table_name", table);
  binds.text(":l_owner", layer->owner);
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
  binds.integer(":l_minimum_id", static_cast<int32_t>(layer->minimum_id));
  binds.integer(":srid", srid);
  binds.integer(":base_layer_id", layer->base_layer_id);
  binds.text(":f_table_catalog", layer->database);
  binds.text(":f_table_schema", layer->owner);
  binds.text(":f_table_name", table);
  binds.text(":f_geometry_column", layer->spatial_column);
  binds.text(":g_table_catalog", layer->database);
  binds.text(":g_table_schema", layer->owner);
  binds.text(":gcol_table_name", table);
  binds.integer(":storage_type", 0);
  binds.integer(":geometry_type", geometry_type);
  binds.integer(":coord_dimension", 0, true);
  binds.integer(":max_ppr", 0, true);
  binds.integer(":gcol_srid", srid);
  binds.integer(":registration_id", registration.reg_id);
  binds.text(":tr_table_name", table);
  binds.text(":tr_owner", layer->owner);
  binds.text(":rowid_column", registration.rowid_column, !row_ids);
  binds.text(":tr_description", layer->description);
  binds.integer(":object_flags", registration.flags);
  binds.integer(":registration_date", static_cast<int32_t>(std::time(nullptr)));
  binds.text(":config_keyword", layer->layer_config);
  binds.integer(":tr_minimum_id", 1, !row_ids);
  binds.text(":imv_view_name", registration.imv_view_name);
  if (int32_t status =
          db_package_call(instance, kRegisterBlock, binds.data(), binds.count(),
                          "Error executing stored procedure vlm.sdo_util.register_layer");
      status != 0) {
    VLS_print_vlmerr(instance->log, 0, "Error Auto-Registering %s.%s (%d,%d)\n", layer->owner,
                     layer->table, status, instance->error.ext_error);
    if (instance->error.err_msg1[0] != '\0')
      VLS_print_vlmerr(instance->log, 0, "Error text: %s\n", instance->error.err_msg1);
    return status;
  }
  db_flag_autoreg_geodetic(instance, layer);
  return 0;
}

extern "C" int32_t db_flag_autoreg_geodetic(DB_INSTANCE *instance, VL_LAYERINFO *layer)
{
  VLS_print_vlmerr(instance->log, 1, "In db_flag_autoreg_geodetic...\n");
  DB_SDO_METADATA metadata{};
  if (db_sqltype_select_sdo_geom_metadata(instance, layer->owner, layer->table,
                                          layer->spatial_column, instance->dbms_release,
                                          &metadata) != 0 ||
      metadata.srid <= 0) {
    return 0;
  }
  int32_t srid = 0;
  const int32_t checked =
      db_sqltype_validate_spatial_ref_text(instance, layer, metadata.srid, &srid);
  if (checked == -255) {
    if (layer->eflags & kAutoRegistered)
      return 0;
    srid = metadata.srid;
  } else if (checked != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "db_flag_autoreg_geodetic::Error validating SQL type Spatial Reference "
                     "(%d).\n",
                     checked);
    return 0;
  }
  if (srid <= 0 || db_is_srid_geodetic(instance, srid) != 1)
    return 0;
  layer->layer_mask |= DB_LAYER_MASK_GEODETIC;
  DB_instance_clear_xerr(instance);
  DefinitionBinds binds;
  binds.integer(":layer_id", layer->layer_id);
  binds.integer(":layer_mask", layer->layer_mask);
  return db_package_call(instance, kLayerMaskBlock, binds.data(), binds.count(),
                         "Error executing stored procedure vlm.layers_util.update_layer_mask");
}
