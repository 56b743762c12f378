// Tests of the catalog tables with the upgrades of older layouts.
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/systables/existence_probes.h"
#include "core/systables/older_table_move.h"
#include "core/systables/systab_config.h"
#include "vlm_dbsystem_tables.h"

namespace
{

constexpr int32_t kLayersTableNotFound = -78;
constexpr int32_t kNoZmColumns = -341;
constexpr int32_t kBadLayout = -53;

// An upgrade statement of a test: not logged; 0 or the Oracle number.
int32_t alter(DB_INSTANCE *instance, const char *sql)
{
  return db_execute_ddlsql(instance, sql, 0, DB_EXEC_RESET);
}

std::string layers_table()
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_layer_table_name(name);
  return name;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_spatial_ref_table_exists(DB_INSTANCE *instance)
{
  const int32_t status =
      S_instance_column_exists(instance, "description", "VLM.spatial_references");
  if (status == -37)
    return status;
  if (status == -38) {
    if (int32_t altered = alter(instance, "ALTER TABLE VLM.spatial_references ADD (description "
                                          "VARCHAR2(64) NULL)");
        altered != 0) {
      return altered;
    }
  }
  return S_instance_column_exists(instance, "object_flags", "VLM.spatial_references");
}

VL_ERROR_CODE DB_instance_spatial_ref_table_upgrade(DB_INSTANCE *instance)
{
  alter(instance, "ALTER TABLE spatial_references ADD (object_flags INTEGER DEFAULT 0 NOT NULL)");
  return 0;
}

VL_ERROR_CODE DB_instance_geocol_table_exists(DB_INSTANCE *instance)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_geocol_table_name(table);
  const std::string sql = std::string("SELECT * FROM ") + table;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  DB_PARAM_DESC first{};
  int32_t status = db_sda_describe_params(&sda, &first, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == 942) {
      status = -37;
    } else {
      dberr(instance, error);
      status = -51;
    }
  } else if (first.data_type != DB_ORACLE_VARCHAR2 || first.data_size != 32) {
    status = kBadLayout;
  }
  db_sda_free(&sda);
  return status;
}

VL_ERROR_CODE DB_instance_layers_table_exists(DB_INSTANCE *instance)
{
  const std::string table = layers_table();
  int32_t status = S_instance_column_exists(instance, "layer_mask", table.c_str());
  if (status == -37)
    return kLayersTableNotFound;
  if (status != 0)
    return status == -38 ? -38 : -1;
  if (S_instance_column_exists(instance, "base_layer_id", table.c_str()) == -38)
    alter(instance,
          ("ALTER TABLE " + table + " ADD (base_layer_id INTEGER DEFAULT 0 NOT NULL)").c_str());
  status = S_instance_column_exists(instance, "minz", table.c_str());
  if (status == -38)
    return kNoZmColumns;
  return status == 0 ? 0 : -1;
}

VL_ERROR_CODE DB_instance_metadata_table_exists(DB_INSTANCE *instance)
{
  int32_t status = S_instance_column_exists(instance, "*", "VLM.metadata");
  if (status != -37)
    return status;
  // An older release kept the records in vlmmetadata: move them over.
  status = S_instance_column_exists(instance, "value", "VLM.vlmmetadata");
  if (status != 0)
    return status;
  return db_move_older_system_table(instance, DB_instance_metadata_table_create, "metadata",
                                    "vlmmetadata");
}

VL_ERROR_CODE DB_instance_rascol_table_exists(DB_INSTANCE *instance)
{
  const int32_t status = S_instance_column_exists(instance, "srid", "VLM.raster_columns");
  if (status != -38)
    return status;
  return alter(instance, "ALTER TABLE VLM.raster_columns ADD (srid INTEGER NULL, CONSTRAINT "
                         "rascol_fk FOREIGN KEY (srid) REFERENCES spatial_references (srid))");
}

VL_ERROR_CODE DB_instance_registry_table_exists(DB_INSTANCE *instance)
{
  const int32_t status = S_instance_column_exists(instance, "imv_view_name", "VLM.table_registry");
  if (status != -38)
    return status;
  return alter(instance, "ALTER TABLE table_registry ADD (imv_view_name VARCHAR2(32) NULL)");
}

} // extern "C"
