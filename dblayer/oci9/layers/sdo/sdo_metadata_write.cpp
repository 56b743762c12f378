// Metadata rows written, replaced and deleted in the caller's transaction.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kFirstViewRelease = 7; // metadata in the user's view from here on
constexpr int32_t kFirstSridRelease = 8; // with an srid column from here on
constexpr int32_t kNoSuchTable = 942;
constexpr int32_t kNameInUse = 955;

const char *metadata_table(int32_t release)
{
  return release < kFirstViewRelease ? "SDO_GEOM_METADATA" : "USER_SDO_GEOM_METADATA";
}

int32_t resolve_release(DB_INSTANCE *instance, int32_t *release)
{
  return *release == 0 ? db_get_dbms_release(instance, release) : 0;
}

int32_t bind_text(DB_SDA *sda, int32_t position, const char *value)
{
  return db_sda_bind_by_pos(sda, position, const_cast<char *>(value),
                            static_cast<int32_t>(std::strlen(value)), SQLT_CHR, nullptr, nullptr);
}

int32_t bind_real(DB_SDA *sda, int32_t position, const double *value)
{
  return db_sda_bind_by_pos(sda, position, const_cast<double *>(value), sizeof *value, SQLT_FLT,
                            nullptr, nullptr);
}

} // namespace

int32_t db_sqltype_create_sdo_geom_metadata(DB_INSTANCE *instance)
{
  const int32_t status =
      db_execute_ddlsql(instance,
                        "CREATE TABLE sdo_geom_metadata (table_name VARCHAR2(32), "
                        "column_name VARCHAR2(32), diminfo MDSYS.SDO_DIM_ARRAY)",
                        0, DB_EXEC_DEFAULT);
  if (status == 0 || status == kNameInUse)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "Error creating SDO_GEOM_METATADATA table\n");
  return status;
}

std::string db_sqltype_sdo_metadata_insert_sql(int32_t dimension_count, int32_t release)
{
  const bool with_srid = release >= kFirstSridRelease;
  std::string values = with_srid ? ":1,:2,:3" : ":1,:2";
  int32_t next = with_srid ? 4 : 3;
  values += ",MDSYS.SDO_DIM_ARRAY(";
  for (int32_t dimension = 0; dimension < dimension_count; ++dimension, next += 4) {
    char element[96];
    std::snprintf(element, sizeof element, "%sMDSYS.SDO_DIM_ELEMENT(:%d,:%d,:%d,:%d)",
                  dimension == 0 ? "" : ",", next, next + 1, next + 2, next + 3);
    values += element;
  }
  values += ")";
  return std::string("INSERT INTO ") + metadata_table(release) + " (" +
         (with_srid ? "table_name,column_name,srid,diminfo" : "table_name,column_name,diminfo") +
         ") VALUES (" + values + ")";
}

int32_t db_sqltype_insert_sdo_geom_metadata(DB_INSTANCE *instance, const DB_SDO_METADATA *metadata,
                                            int32_t release)
{
  if (int32_t status = resolve_release(instance, &release); status != 0)
    return status;
  const int32_t count = metadata->dimension_count;
  if (count < 1 || count > DB_SDO_MAX_DIMENSIONS)
    return -65;
  const bool with_srid = release >= kFirstSridRelease;
  const std::string sql = db_sqltype_sdo_metadata_insert_sql(count, release);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = count * 4 + 3;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t srid = metadata->srid;
  int16_t srid_indicator = srid < 1 ? -1 : 0;
  int32_t status = bind_text(&sda, 1, metadata->table_name);
  if (status == 0)
    status = bind_text(&sda, 2, metadata->column_name);
  int32_t position = 3;
  if (status == 0 && with_srid)
    status = db_sda_bind_by_pos(&sda, position++, &srid, sizeof srid, SQLT_INT, &srid_indicator,
                                nullptr);
  for (int32_t i = 0; status == 0 && i < count; ++i) {
    const DB_SDO_DIM_ELEMENT &element = metadata->dimensions[i];
    status = bind_text(&sda, position++, element.name);
    if (status == 0)
      status = bind_real(&sda, position++, &element.lower_bound);
    if (status == 0)
      status = bind_real(&sda, position++, &element.upper_bound);
    if (status == 0)
      status = bind_real(&sda, position++, &element.tolerance);
  }
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "db_sqltype_insert_sdo_geom_metadata Bind Error (%d)\n",
                     db_sda_oci_error(&sda).code);
    db_sda_free(&sda);
    return -51;
  }
  // A failure is recorded on the instance by the execute.
  status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  db_sda_free(&sda);
  return status;
}

int32_t db_sqltype_delete_sdo_geom_metadata(DB_INSTANCE *instance, const char *, const char *table,
                                            const char *column, int32_t release)
{
  if (int32_t status = resolve_release(instance, &release); status != 0)
    return status;
  const std::string sql = std::string("DELETE FROM ") + metadata_table(release) +
                          " WHERE table_name = :table_name AND column_name = :column_name";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 2;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status =
        db_sda_bind_by_name(&sda, ":table_name", const_cast<char *>(table),
                            static_cast<int32_t>(std::strlen(table)), SQLT_CHR, nullptr, nullptr);
  if (status == 0)
    status =
        db_sda_bind_by_name(&sda, ":column_name", const_cast<char *>(column),
                            static_cast<int32_t>(std::strlen(column)), SQLT_CHR, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
    if (status != 0 && instance->error.ext_error == kNoSuchTable)
      status = 0;
  }
  db_sda_free(&sda);
  return status;
}

int32_t db_sqltype_update_sdo_geom_metadata(DB_INSTANCE *instance, const DB_SDO_METADATA *metadata,
                                            int32_t release)
{
  if (int32_t status = db_sqltype_delete_sdo_geom_metadata(
          instance, metadata->owner, metadata->table_name, metadata->column_name, release);
      status != 0) {
    return status;
  }
  return db_sqltype_insert_sdo_geom_metadata(instance, metadata, release);
}

int32_t db_sqltype_insert_adds_metadata(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                        const char *adds_table, int32_t release)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, registration->table_name,
                                                       nullptr, registration->owner, &layer);
      status != 0) {
    return status;
  }
  DB_SDO_METADATA metadata{};
  if (int32_t status = db_sqltype_select_sdo_geom_metadata(
          instance, layer->owner, layer->table, layer->spatial_column, release, &metadata);
      status != 0) {
    return status;
  }
  std::snprintf(metadata.table_name, sizeof metadata.table_name, "%s", adds_table);
  for (int32_t i = 0; i < 2; ++i) {
    std::snprintf(metadata.dimensions[i].name, sizeof metadata.dimensions[i].name, "%s",
                  DB_SDO_ADDS_DIMENSION_NAME);
  }
  return db_sqltype_insert_sdo_geom_metadata(instance, &metadata, release);
}

int32_t db_layer_delete_points_sdo_metadata(DB_INSTANCE *instance, int32_t layer_id,
                                            int32_t release)
{
  int32_t kind = 0;
  if (int32_t status = db_layer_get_storage_type(instance, nullptr, layer_id, &kind); status != 0)
    return status;
  if (kind == DB_LAYER_STORAGE_SDO)
    return 0;
  char feature_table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(instance, layer_id, feature_table);
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, feature_table, nullptr, nullptr, owner, table);
  db_sqltype_delete_sdo_geom_metadata(instance, owner, table, "POINTS", release);
  return 0;
}

bool db_layer_is_sdo_diminfo_null(const DB_SDO_METADATA *metadata)
{
  for (int32_t i = 0; i < 2; ++i) {
    const DB_SDO_DIM_ELEMENT &element = metadata->dimensions[i];
    if (element.name[0] != '\0' || element.lower_bound > 0 || element.upper_bound > 0 ||
        element.tolerance > 0) {
      return false;
    }
  }
  return true;
}
