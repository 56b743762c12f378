// Making a registered table multiversioned and single-version again: its
// adds and deletes tables, the grants and statistics of the tables around
// them, and the raster column's trigger, which the adds and deletes
// tables take over while the table is versioned.
#include <string>

#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/package_call.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "tables/raster_tables/raster_table_names.h"
#include "versions/multiversion/multiversion_steps.h"
#include "versions/multiversion/vlm_grants.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbversions.h"
#include "xml/columns/adds_links.h"

namespace
{

// Shapes in tables of their own joined to the business table, which
// versioning does not follow.
constexpr uint32_t kNormalizedStorage = 0x80000000u;

std::string numbered(const char *prefix, int32_t id)
{
  return prefix + std::to_string(id);
}

// Splits "owner.table" (the layer's owner by default) and runs the
// statistics step on it.
int32_t statistics_of(DB_INSTANCE *instance, const std::string &name, const char *default_owner)
{
  const size_t dot = name.find('.');
  const std::string owner = dot == std::string::npos ? default_owner : name.substr(0, dot);
  const std::string table = dot == std::string::npos ? name : name.substr(dot + 1);
  return db_table_statistics_step(instance, owner.c_str(), table.c_str());
}

void grant_logged(DB_INSTANCE *instance, const std::string &object, int32_t debug_only)
{
  if (S_grant_all_privileges_to_vlm(instance, object.c_str()) != 0) {
    VLS_print_vlmerr(instance->log, debug_only, "Unable to grant all rights for user VLM on %s.\n",
                     object.c_str());
  }
}

// The layer of a registration that is one; -166 and -299 for layers whose
// storage versioning does not follow.
int32_t versionable_layer(DB_INSTANCE *instance, const VL_REGINFO *registration,
                          VL_LAYERINFO **layer)
{
  if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, registration->table_name,
                                                       nullptr, registration->owner, layer);
      status != 0) {
    return status;
  }
  if (static_cast<uint32_t>((*layer)->eflags) & kNormalizedStorage) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_registered_table_multiversion: \n\tMulti-version NOT SUPPORTED for "
                     "NORMALIZED layers.\n");
    return -166;
  }
  if ((*layer)->eflags & DB_LAYER_LOAD_ONLY) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_registered_table_multiversion: \n\tMulti-version NOT SUPPORTED for "
                     "LOAD-ONLY layers.\n");
    return -299;
  }
  int32_t kind = 0;
  return db_layer_get_storage_type(instance, nullptr, (*layer)->layer_id, &kind);
}

// Grants and statistics of the layer's tables, logged when they fail.
void prepare_layer_tables(DB_INSTANCE *instance, const VL_REGINFO *registration,
                          const VL_LAYERINFO &layer)
{
  char spatial_index[DB_QUALIFIED_NAME_SIZE], features[DB_QUALIFIED_NAME_SIZE];
  db_make_spix_table_name(instance, layer.layer_id, spatial_index);
  if (db_layer_storage_kind_of(layer.eflags) == DB_LAYER_STORAGE_SDO) {
    grant_logged(instance, spatial_index, 0);
    char adds_index[DB_QUALIFIED_NAME_SIZE] = {};
    const std::string adds = numbered("A", registration->reg_id);
    if (db_make_sqltype_sidx_table_name(instance, adds.c_str(), layer.spatial_column, adds_index) ==
        0) {
      grant_logged(instance, adds_index, 0);
    }
    return;
  }
  db_make_feature_table_name(instance, layer.layer_id, features);
  grant_logged(instance, spatial_index, 0);
  grant_logged(instance, features, 0);
  if (statistics_of(instance, features, layer.owner) != 0 ||
      statistics_of(instance, spatial_index, layer.owner) != 0) {
    VLS_print_vlmerr(instance->log, 0, "Unable to ANALYZE VLM layer %s.\n", layer.table);
  }
}

// The raster column's tables are versioned along: its integrity trigger
// goes, VLM may work on its tables, and they get statistics.
int32_t prepare_raster_tables(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  VL_RASCOLINFO raster_column{};
  int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, registration->table_name,
                                                    nullptr, registration->owner, &raster_column);
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  if (status != 0)
    return status;
  if (DB_rastercolumn_drop_user_trigger(instance, raster_column.rastercolumn_id) != 0)
    VLS_print_vlmerr(instance->log, 1, "Unable to drop raster column trigger.\n");
  const DB_RASTER_TABLE_NAMES names = db_raster_table_names(raster_column);
  for (const std::string &table : {names.raster, names.band, names.block, names.auxiliary}) {
    grant_logged(instance, table, 1);
    if (statistics_of(instance, table, raster_column.owner) != 0)
      VLS_print_vlmerr(instance->log, 1, "Unable to ANALYZE table %s.\n", table.c_str());
  }
  return 0;
}

void drop_both(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  db_multiversion_drop(instance, numbered("A", registration->reg_id));
  db_multiversion_drop(instance, numbered("D", registration->reg_id));
}

int32_t enable(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  const bool is_layer = (registration->flags & VL_REG_LAYER) != 0;
  VL_LAYERINFO *layer = nullptr;
  if (is_layer) {
    if (int32_t status = versionable_layer(instance, registration, &layer); status != 0)
      return status;
  }
  if (int32_t status = S_create_adds_table(instance, registration); status != 0)
    return status;
  if (int32_t status = S_create_deletes_table(instance, registration); status != 0) {
    db_multiversion_drop(instance, numbered("A", registration->reg_id));
    return status;
  }
  if (int32_t status = S_grant_all_privileges_to_vlm(instance, registration->table_name);
      status != 0) {
    drop_both(instance, registration);
    return status;
  }
  if (is_layer) {
    if (int32_t status = DB_layer_get_info_by_table_name(
            instance, nullptr, registration->table_name, nullptr, registration->owner, &layer);
        status != 0) {
      drop_both(instance, registration);
      return status;
    }
    // Their failures are only logged: the raster column's tables follow
    // whatever they gave.
    prepare_layer_tables(instance, registration, *layer);
  }
  if (registration->flags & VL_REG_RASTER) {
    if (int32_t status = prepare_raster_tables(instance, registration); status != 0) {
      drop_both(instance, registration);
      return status;
    }
  }
  if (registration->flags & VL_REG_XML) {
    if (int32_t status = db_xml_link_adds_table(instance, registration); status != 0) {
      drop_both(instance, registration);
      return status;
    }
  }
  if (int32_t status =
          db_table_statistics_step(instance, registration->owner, registration->table_name);
      status != 0) {
    VLS_print_vlmerr(instance->log, 0, "Unable to ANALYZE table %s.\n", registration->table_name);
    return status;
  }
  return 0;
}

// Keeps the first failure with its error record.
struct FirstFailure {
  int32_t status = 0;
  VL_ERROR error{};
  void note(DB_INSTANCE *instance, int32_t result)
  {
    if (status == 0 && result != 0) {
      status = result;
      error = instance->error;
    }
  }
  int32_t result(DB_INSTANCE *instance) const
  {
    if (status != 0)
      instance->error = error;
    return status;
  }
};

int32_t disable(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  drop_both(instance, registration);
  FirstFailure failure;
  failure.note(instance, S_registered_table_clear_modified_flags(instance, registration->reg_id));
  if (failure.status == 0 && (registration->flags & VL_REG_LAYER)) {
    VL_LAYERINFO *layer = nullptr;
    int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, registration->table_name,
                                                     nullptr, registration->owner, &layer);
    if (status == 0 && db_layer_storage_kind_of(layer->eflags) != DB_LAYER_STORAGE_SDO) {
      // Shapes only the adds rows held go with them.
      status = db_layer_delete_orphan_shapes(instance, layer, registration, nullptr);
    } else if (status == 0) {
      int32_t release = 0;
      status = db_get_dbms_release(instance, &release);
      if (status == 0) {
        const std::string adds = numbered("A", registration->reg_id);
        status = db_sqltype_delete_sdo_geom_metadata(instance, layer->owner, adds.c_str(),
                                                     layer->spatial_column, release);
      }
    }
    failure.note(instance, status);
  }
  if (failure.status == 0 && (registration->flags & VL_REG_RASTER)) {
    VL_RASCOLINFO raster_column{};
    int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, registration->table_name,
                                                      nullptr, registration->owner, &raster_column);
    if (status == 0)
      status = DB_rastercolumn_create_user_trigger(instance, &raster_column);
    if (raster_column.coordref)
      GkCoordRefFree(raster_column.coordref);
    failure.note(instance, status);
  }
  if (registration->imv_view_name[0])
    failure.note(instance, DB_registered_table_delete_imv_view(instance, registration));
  return failure.result(instance);
}

} // namespace

int32_t S_registered_table_clear_modified_flags(DB_INSTANCE *instance, int32_t registration_id)
{
  const DB_PACKAGE_BIND input = db_package_integer(":registration_id", &registration_id);
  return db_package_call(instance,
                         "BEGIN /* Velmor plsql */ "
                         "vlm.registry_util.clear_registration_modified(:registration_id); "
                         ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
                         ":sql_code := SQLCODE; :error_string := SQLERRM; END;",
                         &input, 1,
                         "Error executing stored procedure "
                         "vlm.registry_util.clear_registration_modified");
}

extern "C" VL_ERROR_CODE DB_registered_table_multiversion(DB_INSTANCE *instance,
                                                          const VL_REGINFO *registration,
                                                          int32_t enable_versioning)
{
  if (!instance || !registration)
    return -65;
  return enable_versioning ? enable(instance, registration) : disable(instance, registration);
}
