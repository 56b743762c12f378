// Shapes left behind when the rows that referred to them are removed.
#include "layers/verify/orphan_shapes.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "layers/dml_statement.h"
#include "logfiles/id_tables.h"

namespace
{

struct ShapeTable {
  const char *name;
  const char *id_column;
  const char *failure; // the log line after the statement's
};

// Deletes the table's shapes that `logged` (an IN list's subquery, or
// empty for all) names and no row of `holders` refers to.
int32_t delete_shapes(DB_INSTANCE *instance, int32_t layer_id, const ShapeTable &table,
                      const std::string &logged, const std::vector<std::string> &holders,
                      const char *column)
{
  const std::string id = std::string(table.name) + "." + table.id_column;
  std::string sql = std::string("DELETE FROM ") + table.name + " WHERE ";
  if (!logged.empty())
    sql += std::string(table.id_column) + " IN " + logged + " AND ";
  for (size_t i = 0; i < holders.size(); ++i) {
    sql += (i ? " AND NOT EXISTS (SELECT 1 FROM " : "NOT EXISTS (SELECT 1 FROM ") + holders[i] +
           " h WHERE h." + column + " = " + id + ")";
  }
  DB_ORA_ERROR error;
  if (db_state_rows_run(instance, sql.c_str(), DB_EXEC_DEFAULT, &error) == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "db_layer_delete_orphan_shapes (%d) Execute error (%d).\n%s",
                   layer_id, error.code, table.failure);
  return db_state_rows_failure(instance, error);
}

} // namespace

int32_t db_layer_delete_orphan_shapes(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                      const VL_REGINFO *registration, const VL_LOGINFO *logfile)
{
  if (db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SDO)
    return 0;
  const bool versioned = (registration->flags & VL_REG_MULTIVERSION) != 0;
  char business[DB_QUALIFIED_NAME_SIZE], adds[DB_QUALIFIED_NAME_SIZE];
  char features[DB_QUALIFIED_NAME_SIZE], spatial_index[DB_QUALIFIED_NAME_SIZE];
  char ids[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, business);
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  db_make_feature_table_name(instance, layer->layer_id, features);
  db_make_spix_table_name(instance, layer->layer_id, spatial_index);
  if (logfile)
    db_make_logfile_data_table_name(instance, logfile, instance->user_name, ids);
  else
    std::strcpy(ids, "none");
  const char *column = layer->spatial_column;
  for (const char *name : {business, adds, features, spatial_index, ids}) {
    if (!db_is_plain_object_name(name))
      return -66;
  }
  if (!db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE))
    return -66;

  // Without a log file the adds table is gone: the business table alone
  // holds shapes.
  std::vector<std::string> holders{business};
  std::string logged;
  if (logfile) {
    if (versioned)
      holders.emplace_back(adds);
    logged = std::string("(SELECT vlm_row_id FROM ") + ids;
    if (db_log_has_data_id_column(*logfile))
      logged += " WHERE logfile_data_id = " + std::to_string(logfile->logfile_data_id);
    logged += ")";
  }
  const ShapeTable tables[] = {
      {features, "fid", "Error when deleting orphan shapes from the feature table.\n"},
      {spatial_index, "sp_fid",
       "Error when deleting orphan shapes entries from the spatial index table.\n"},
  };
  for (const ShapeTable &table : tables) {
    if (int32_t status = delete_shapes(instance, layer->layer_id, table, logged, holders, column);
        status != 0)
      return status;
  }
  return 0;
}
