// The adds table "A<id>" (the business columns and VLM_STATE_ID) and the
// deletes table "D<id>" of a multiversioned table, each dropped again when
// a step after its creation fails.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/dbms/dbms_release.h"
#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "tables/ddl/table_copy.h"
#include "tables/ddl/table_create.h"
#include "tables/raster_tables/raster_table_names.h"
#include "tables/table_describe.h"
#include "versions/multiversion/multiversion_steps.h"
#include "versions/multiversion/vlm_grants.h"
#include "vlm_dblayers.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbtables.h"
#include "vlm_query_values.h"
#include "vlm_row.h"

namespace
{

constexpr const char *kAddsStep = "S_create_adds_table";
constexpr const char *kDeletesStep = "S_create_deletes_table";

std::string numbered(const char *prefix, int32_t id)
{
  return prefix + std::to_string(id);
}

// The business columns as the adds table takes them, then VLM_STATE_ID.
int32_t adds_columns(DB_INSTANCE *instance, const VL_REGINFO *registration,
                     std::vector<VL_COLUMN_DEF> *columns, std::vector<DB_PARAM_DESC> *sources)
{
  int16_t count = 0;
  VL_COLUMN_DEF *described = nullptr;
  DB_PARAM_DESC *descriptions = nullptr;
  if (int32_t status = db_table_describe_dbmstypes(instance, registration->table_name, nullptr,
                                                   &count, &described, &descriptions);
      status != 0) {
    return status;
  }
  columns->assign(described, described + count);
  sources->assign(descriptions, descriptions + count);
  std::free(described);
  std::free(descriptions);
  for (VL_COLUMN_DEF &column : *columns) {
    if (column.vlm_type == VL_INT32_TYPE && column.size == 10)
      column.size = 38;
    if (strcasecmp(column.column_name, registration->rowid_column) == 0)
      column.nulls_allowed = 0;
  }
  VL_COLUMN_DEF state{};
  std::strcpy(state.column_name, "VLM_STATE_ID");
  state.vlm_type = VL_INT32_TYPE;
  state.size = 38;
  state.row_id_type = 3;
  columns->push_back(state);
  DB_PARAM_DESC state_source{};
  state_source.data_type = 2; // NUMBER
  sources->push_back(state_source);
  return 0;
}

// The adds table's copy of the layer's metadata row, for each column of an
// Oracle object type; `inserted` tells the undo to delete it.
int32_t insert_adds_metadata(DB_INSTANCE *instance, const VL_REGINFO *registration,
                             const std::vector<DB_PARAM_DESC> &sources, const std::string &adds,
                             bool *inserted)
{
  for (const DB_PARAM_DESC &source : sources) {
    if (source.data_type != DB_ORACLE_NAMED_TYPE)
      continue;
    int32_t release = 0;
    if (int32_t status = db_get_dbms_release(instance, &release); status != 0)
      return status;
    if (int32_t status =
            db_sqltype_insert_adds_metadata(instance, registration, adds.c_str(), release);
        status != 0) {
      return status;
    }
    *inserted = true;
  }
  return 0;
}

// The index names the adds table does not take over: the business table's
// single-column index on the row id and its raster column's index.
int32_t indexes_left_out(DB_INSTANCE *instance, const VL_REGINFO *registration,
                         std::vector<std::string> *names, VL_RASCOLINFO *raster_column)
{
  int16_t count = 0;
  VL_INDEX_DEF *indexes = nullptr;
  if (int32_t status =
          DB_table_describe_indexes(instance, registration->table_name, &count, &indexes);
      status != 0) {
    return status;
  }
  for (int16_t i = 0; i < count; ++i) {
    if (indexes[i].num_columns == 1 &&
        strcasecmp(indexes[i].column_names[0], registration->rowid_column) == 0) {
      names->emplace_back(indexes[i].index_name);
    }
  }
  VLS_free_index_defs(count, indexes);
  if (registration->flags & VL_REG_RASTER) {
    if (int32_t status =
            DB_rastercolumn_get_info_by_name(instance, nullptr, registration->table_name, nullptr,
                                             registration->owner, raster_column);
        status != 0) {
      return status;
    }
    names->push_back(db_raster_table_names(*raster_column).column_index);
  }
  return 0;
}

// The raster column's own index on the adds table.
int32_t raster_index(DB_INSTANCE *instance, const VL_RASCOLINFO &raster_column,
                     const std::string &adds)
{
  MultiversionStorage storage;
  if (!raster_column.config_keyword[0])
    return -87;
  if (int32_t status = db_multiversion_storage(instance, raster_column.config_keyword, &storage);
      status != 0) {
    return status;
  }
  if (!db_is_plain_identifier(raster_column.raster_column, DB_COLUMN_NAME_SIZE))
    return -66;
  const std::string index = "vlm_rix_" + std::to_string(raster_column.rastercolumn_id) + "_a";
  return db_multiversion_ddl(instance,
                             "CREATE INDEX " + index + " on " + adds + " (" +
                                 raster_column.raster_column + ")" +
                                 storage.clause(storage.config.A_INDEX_RASTER),
                             kAddsStep, index);
}

// Steps from the row-id index on; the caller undoes a failure.
int32_t complete_adds_table(DB_INSTANCE *instance, const VL_REGINFO *registration,
                            const std::string &adds)
{
  MultiversionStorage storage;
  if (int32_t status = db_multiversion_storage(instance, registration->config_keyword, &storage);
      status != 0) {
    return status;
  }
  const std::string row_id = registration->rowid_column;
  const std::string rowid_index = adds + "_rowid_ix1";
  if (int32_t status =
          db_multiversion_ddl(instance,
                              "CREATE INDEX " + rowid_index + " on " + adds + " (" + row_id + ") " +
                                  storage.clause(storage.config.A_INDEX_ROWID),
                              kAddsStep, rowid_index);
      status != 0) {
    return status;
  }
  const std::string key_index = storage.clause(storage.config.A_INDEX_STATEID);
  if (int32_t status = db_multiversion_ddl(
          instance,
          "ALTER TABLE " + adds + " ADD CONSTRAINT " + adds + "_PK PRIMARY KEY (VLM_STATE_ID," +
              row_id + ")" + (key_index.empty() ? "" : " USING INDEX" + key_index),
          kAddsStep, rowid_index);
      status != 0) {
    return status;
  }
  if (int32_t status = S_grant_all_privileges_to_vlm(instance, adds.c_str()); status != 0)
    return status;
  if (int32_t status =
          db_table_duplicate_grants(instance, registration->table_name, adds.c_str(), 0);
      status != 0) {
    return status;
  }
  std::vector<std::string> left_out;
  VL_RASCOLINFO raster_column{};
  int32_t status = indexes_left_out(instance, registration, &left_out, &raster_column);
  if (status == 0) {
    std::vector<const char *> names;
    for (const std::string &name : left_out)
      names.push_back(name.c_str());
    status =
        db_table_duplicate_indexes(instance, registration, registration->table_name, adds.c_str(),
                                   names.data(), static_cast<int32_t>(names.size()), 0, nullptr, 0,
                                   registration->config_keyword, DB_TABLE_KIND_ADDS);
  }
  if (status == 0)
    status = db_table_duplicate_default_values(instance, registration->table_name, adds.c_str());
  if (status == 0 && (registration->flags & VL_REG_RASTER))
    status = raster_index(instance, raster_column, adds);
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  if (status == 0) {
    status = db_table_duplicate_check_constraints(instance, registration->table_name, adds.c_str());
  }
  if (status == 0)
    status = db_table_statistics_step(instance, registration->owner, adds.c_str());
  return status;
}

} // namespace

int32_t S_create_adds_table(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<DB_PARAM_DESC> sources;
  if (int32_t status = adds_columns(instance, registration, &columns, &sources); status != 0)
    return status;
  const std::string adds = numbered("A", registration->reg_id);
  if (int32_t status = db_table_create_using_dbmstypes(
          instance, adds.c_str(), static_cast<int16_t>(columns.size()), columns.data(),
          registration->config_keyword, DB_TABLE_KIND_ADDS, sources.data());
      status != 0) {
    return status;
  }
  bool metadata = false;
  int32_t status = insert_adds_metadata(instance, registration, sources, adds, &metadata);
  if (status == 0)
    status = complete_adds_table(instance, registration, adds);
  if (status != 0) {
    db_multiversion_drop(instance, adds);
    int32_t release = 0;
    VL_LAYERINFO *layer = nullptr;
    if (metadata && db_get_dbms_release(instance, &release) == 0 &&
        DB_layer_get_info_by_table_name(instance, nullptr, registration->table_name, nullptr,
                                        registration->owner, &layer) == 0) {
      const VL_ERROR kept = instance->error;
      db_sqltype_delete_sdo_geom_metadata(instance, registration->owner, adds.c_str(),
                                          layer->spatial_column, release);
      instance->error = kept;
    }
  }
  return status;
}

int32_t S_create_deletes_table(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  VL_COLUMN_DEF columns[3] = {};
  const char *names[] = {"DELETED_AT", "VLM_DELETES_ROW_ID", "VLM_STATE_ID"};
  for (int32_t i = 0; i < 3; ++i) {
    std::strcpy(columns[i].column_name, names[i]);
    columns[i].vlm_type = VL_INT32_TYPE;
    columns[i].size = 38;
    columns[i].row_id_type = 3;
  }
  const std::string deletes = numbered("D", registration->reg_id);
  if (int32_t status = DB_table_create(instance, deletes.c_str(), 3, columns,
                                       registration->config_keyword, DB_TABLE_KIND_DELETES);
      status != 0) {
    return status;
  }
  MultiversionStorage storage;
  int32_t status = db_multiversion_storage(instance, registration->config_keyword, &storage);
  const std::string index = deletes + "_idx1";
  const std::string key_index = storage.clause(storage.config.D_INDEX_STATE_ROWID);
  if (status == 0) {
    status = db_multiversion_ddl(instance,
                                 "CREATE INDEX " + index + " on " + deletes +
                                     " (VLM_STATE_ID,VLM_DELETES_ROW_ID) " + key_index,
                                 kDeletesStep, index);
  }
  if (status == 0) {
    // The failure is logged under the adds table's step, as it always was.
    status =
        db_multiversion_ddl(instance,
                            "ALTER TABLE " + deletes + " ADD CONSTRAINT " + deletes +
                                "_PK PRIMARY KEY (DELETED_AT,VLM_DELETES_ROW_ID,VLM_STATE_ID)" +
                                (key_index.empty() ? "" : " USING INDEX" + key_index),
                            kAddsStep, index);
  }
  if (status == 0)
    status = S_grant_all_privileges_to_vlm(instance, deletes.c_str());
  if (status == 0)
    status = db_table_duplicate_grants(instance, registration->table_name, deletes.c_str(), 0);
  if (status == 0)
    status = db_table_statistics_step(instance, registration->owner, deletes.c_str());
  if (status != 0)
    db_multiversion_drop(instance, deletes);
  return status;
}
