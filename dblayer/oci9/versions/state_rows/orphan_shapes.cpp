// Shapes left behind when the rows that referred to them are removed.
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/layer_storage.h"
#include "rows/logfiles/id_tables.h"
#include "tables/object_name_check.h"
#include "versions/state_rows/state_rows.h"

namespace
{

// Deletes the shapes whose ids the subquery yields, grid index rows first.
int32_t delete_shapes(DB_INSTANCE *instance, const char *features, const char *spatial_index,
                      const std::string &orphans)
{
  for (const std::string &sql :
       {std::string("DELETE FROM ") + spatial_index + " WHERE sp_fid IN " + orphans,
        std::string("DELETE FROM ") + features + " WHERE fid IN " + orphans}) {
    DB_ORA_ERROR error;
    if (db_state_rows_run(instance, sql.c_str(), DB_EXEC_DEFAULT, &error) != 0)
      return db_state_rows_failure(instance, error);
  }
  return 0;
}

} // namespace

int32_t db_layer_delete_orphan_shapes(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                      const VL_REGINFO *registration, const VL_LOGINFO *logfile)
{
  if (db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SDO)
    return 0;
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
  if (!logfile) {
    // Every shape the business table does not hold; the adds table is gone.
    const std::string orphans = std::string("(SELECT f.fid FROM ") + features +
                                " f WHERE NOT EXISTS (SELECT 1 FROM " + business + " b WHERE b." +
                                column + " = f.fid))";
    return delete_shapes(instance, features, spatial_index, orphans);
  }
  // The logged ids that neither table refers to any more.
  std::string condition = std::string("NOT EXISTS (SELECT 1 FROM ") + business + " b WHERE b." +
                          column + " = l.vlm_row_id) AND NOT EXISTS (SELECT 1 FROM " + adds +
                          " a WHERE a." + column + " = l.vlm_row_id)";
  if (db_log_has_data_id_column(*logfile))
    condition =
        "l.logfile_data_id = " + std::to_string(logfile->logfile_data_id) + " AND " + condition;
  const std::string orphans =
      std::string("(SELECT l.vlm_row_id FROM ") + ids + " l WHERE " + condition + ")";
  return delete_shapes(instance, features, spatial_index, orphans);
}
