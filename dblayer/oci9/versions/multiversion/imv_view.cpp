// Creating and dropping a multiversioned table's view with its INSTEAD OF
// triggers, and the view's Oracle Spatial metadata row for a layer whose
// shapes are an SDO_GEOMETRY column.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/dbms/dbms_release.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "layers/sdo/sdo_metadata.h"
#include "runtime/registrations/rowid_pipe.h"
#include "versions/multiversion/imv_text.h"
#include "versions/multiversion/vlm_grants.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kGrowable = 0;
constexpr int32_t kNotMultiversion = -178;
// The dimension name that marks the metadata row of a versioned table's
// view.
constexpr const char *kImvDimensionName = "_Velmor IMV Table_";

// The adds table's column names in table order.
int32_t adds_columns(DB_INSTANCE *instance, const VL_REGINFO *registration,
                     std::vector<std::string> *names)
{
  char adds[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(adds, sizeof adds, "%s.A%d", registration->owner, registration->reg_id);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (int32_t status = DB_table_describe(instance, adds, nullptr, &count, &columns); status != 0)
    return status;
  for (int16_t i = 0; i < count; ++i)
    names->emplace_back(columns[i].column_name);
  std::free(columns);
  return 0;
}

std::string context(const char *what, const VL_REGINFO *registration)
{
  char text[512];
  std::snprintf(text, sizeof text, what, registration->imv_view_name, registration->owner,
                registration->table_name);
  return text;
}

// Builds a statement with `make` and runs it without a commit.
template <typename Make>
int32_t run_statement(DB_INSTANCE *instance, const std::string &context_text, Make make)
{
  char *sql = nullptr;
  int32_t status = make(&sql);
  if (status == 0)
    status = S_execute_dmlsql(instance, sql, DB_EXEC_RESET, context_text.c_str());
  std::free(sql);
  return status;
}

// The view's own copy of the layer's metadata row.
int32_t insert_view_metadata(DB_INSTANCE *instance, const VL_REGINFO *registration,
                             const VL_LAYERINFO &layer)
{
  int32_t release = 0;
  if (int32_t status = db_get_dbms_release(instance, &release); status != 0)
    return status;
  DB_SDO_METADATA metadata{};
  if (int32_t status = db_sqltype_select_sdo_geom_metadata(
          instance, layer.owner, layer.table, layer.spatial_column, release, &metadata);
      status != 0) {
    return status;
  }
  std::snprintf(metadata.table_name, sizeof metadata.table_name, "%s", registration->imv_view_name);
  for (int32_t i = 0; i < 2 && i < metadata.dimension_count; ++i)
    std::snprintf(metadata.dimensions[i].name, sizeof metadata.dimensions[i].name, "%s",
                  kImvDimensionName);
  return db_sqltype_insert_sdo_geom_metadata(instance, &metadata, release);
}

// Inserts through the view draw row ids from the registration's row-id
// sequence through the version package, which runs as VLM: the sequence,
// made when missing, is granted to it.
int32_t grant_rowid_sequence(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  char sequence[DB_QUALIFIED_NAME_SIZE];
  DBS_registered_table_make_sequence_name(instance, registration, sequence);
  if (int32_t status = db_rowid_sequence_create(instance, registration, sequence); status != 0)
    return status;
  return db_grant_to_vlm(instance, sequence, "SELECT");
}

bool sdo_layer(const VL_LAYERINFO *layer)
{
  return layer && db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SDO;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_registered_table_create_imv_view(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration)
{
  if (!instance || !registration)
    return -65;
  if (!(registration->flags & VL_REG_MULTIVERSION))
    return kNotMultiversion;
  VL_LAYERINFO layer{};
  const bool has_layer = (registration->flags & VL_REG_LAYER) != 0;
  if (has_layer) {
    VL_LAYERINFO *cached = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(
            instance, nullptr, registration->table_name, nullptr, registration->owner, &cached);
        status != 0) {
      return status;
    }
    layer = *cached;
  }
  if (int32_t status = grant_rowid_sequence(instance, registration); status != 0)
    return status;
  std::vector<std::string> names;
  if (int32_t status = adds_columns(instance, registration, &names); status != 0)
    return status;
  std::vector<char *> columns;
  for (std::string &name : names)
    columns.push_back(name.data());
  const auto count = static_cast<int16_t>(columns.size());
  if (int32_t status = run_statement(
          instance, context("Unable to create IMV view %s for table %s.%s", registration),
          [&](char **sql) {
            return db_make_imv_view_create_statement(instance, registration, columns.data(), count,
                                                     kGrowable, sql);
          });
      status != 0) {
    return status;
  }
  static constexpr const char *kContexts[] = {
      "Unable to create IMV insert trigger for view %s for table %s.%s",
      "Unable to create IMV delete trigger for view %s for table %s.%s",
      "Unable to update IMV insert trigger for view %s for table %s.%s"};
  for (int32_t kind : {IMV_TRIGGER_INSERT, IMV_TRIGGER_DELETE, IMV_TRIGGER_UPDATE}) {
    if (int32_t status = run_statement(instance, context(kContexts[kind], registration),
                                       [&](char **sql) {
                                         return db_make_imv_trigger_create_statement(
                                             instance, registration, has_layer ? &layer : nullptr,
                                             columns.data(), count, kind, kGrowable, sql);
                                       });
        status != 0) {
      // A view goes only with all three of its triggers.
      const VL_ERROR kept = instance->error;
      DB_registered_table_delete_imv_view(instance, registration);
      instance->error = kept;
      return status;
    }
  }
  if (sdo_layer(has_layer ? &layer : nullptr))
    return insert_view_metadata(instance, registration, layer);
  return 0;
}

VL_ERROR_CODE DB_registered_table_delete_imv_view(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration)
{
  if (!instance || !registration)
    return -65;
  if (!(registration->flags & VL_REG_MULTIVERSION))
    return kNotMultiversion;
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->imv_view_name, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  if (registration->flags & VL_REG_LAYER) {
    char table[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(registration->owner, registration->table_name, table);
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, table, nullptr,
                                                         instance->user_name, &layer);
        status != 0) {
      return status;
    }
    int32_t release = 0;
    if (sdo_layer(layer) && db_get_dbms_release(instance, &release) == 0) {
      db_sqltype_delete_sdo_geom_metadata(instance, registration->owner,
                                          registration->imv_view_name, layer->spatial_column,
                                          release);
    }
  }
  const std::string sql =
      std::string("DROP VIEW ") + registration->owner + "." + registration->imv_view_name;
  return S_execute_dmlsql(
      instance, sql.c_str(), DB_EXEC_RESET,
      context("Unable to drop IMV view %s on table %s.%s", registration).c_str());
}

} // extern "C"
