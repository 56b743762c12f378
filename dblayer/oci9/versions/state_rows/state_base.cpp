// Folding a lineage stretch from the root state into the base table: the
// surviving row versions of the high state's lineage become base rows, the
// adds and deletes rows the folded states wrote go, and the deletions of
// versions that now live in the base point at state 0. One transaction;
// the shapes and rasters no row refers to any more go after it.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/id_tables.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/long_raw_copy.h"
#include "versions/state_rows/orphan_logs.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblog.h"
#include "vlm_dbtables.h"
#include "vlm_row.h"

namespace
{

constexpr const char *kMessageHead = "DB_registered_table_make_state_base (%s,%d)";

// What one fold works with: the names, the high state and the two lists.
struct Fold {
  Fold(DB_INSTANCE *instance_, int32_t high_state_, const char *lineage_, const char *folded_)
      : instance(instance_), high_state(high_state_), lineage(lineage_), folded(folded_)
  {
  }
  DB_INSTANCE *instance;
  RowStateTables tables;
  int32_t high_state;
  std::string lineage; // the high state's lineage from the root
  std::string folded;  // the folded states, the high state apart
};

// A statement run directly; a failure logged with its step's text.
int32_t run_step(const Fold &fold, const std::string &sql, int32_t mode, const char *separator,
                 const char *step)
{
  DB_ORA_ERROR error;
  if (db_state_rows_run(fold.instance, sql.c_str(), mode, &error) == 0)
    return 0;
  const std::string message =
      std::string(kMessageHead) + separator + "Execute Immediate error (%d).\n" + step + "\n";
  return db_state_rows_step_failure(fold.instance, message.c_str(), fold.tables.business,
                                    fold.high_state, error);
}

// The versions the lineage wrote and did not delete: "FROM <adds> a WHERE ...".
std::string surviving_versions(const Fold &fold)
{
  const RowStateTables &t = fold.tables;
  return std::string(" FROM   ") + t.adds + " a WHERE  a.VLM_STATE_ID IN (" + fold.lineage +
         ") AND (a." + t.row_id + ",a.VLM_STATE_ID) NOT IN (SELECT /*+ HASH_AJ */ " +
         "VLM_DELETES_ROW_ID,VLM_STATE_ID FROM   " + t.deletes + " WHERE  DELETED_AT IN (" +
         fold.lineage + "))";
}

// The ids of base rows the lineage deleted or replaced, added to the shape
// log file by a block that commits them on its own.
int32_t log_replaced_base_shapes(const Fold &fold, const VL_LOGINFO &logfile)
{
  char ids[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(fold.instance, &logfile, fold.instance->user_name, ids);
  const std::string column = db_shape_logfile_id_column(logfile);
  const RowStateTables &t = fold.tables;
  const bool data_id = db_log_has_data_id_column(logfile);
  const std::string tag = data_id ? std::to_string(logfile.logfile_data_id) + "," : "";
  const std::string block =
      std::string("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ ") +
      " INSERT INTO " + ids +
      (data_id ? " (logfile_data_id,vlm_row_id) SELECT DISTINCT " : " (vlm_row_id) SELECT ") + tag +
      "b." + column + "  FROM   " + t.business + " b WHERE  b." + t.row_id +
      " IN (SELECT DISTINCT VLM_DELETES_ROW_ID FROM   " + t.deletes + " WHERE  DELETED_AT IN (" +
      fold.lineage + ")) AND b." + column + " IS NOT NULL UNION  SELECT " + tag + "a." + column +
      "  FROM " + t.adds + " a WHERE  VLM_STATE_ID IN (" + fold.folded + ") AND " + column +
      " IS NOT NULL; COMMIT; EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
  return S_execute_dmlsql(fold.instance, block.c_str(), DB_EXEC_DEFAULT,
                          "Error while adding base table rows to deleted feature logfile.");
}

// Shapes, rasters and documents the fold may orphan: the ids of the folded
// states' adds rows and of the base rows the lineage deleted.
int32_t log_orphan_candidates(const Fold &fold, OrphanLogs *logs)
{
  int32_t status = logs->log_shapes_of_states(fold.folded.c_str(), nullptr);
  if (status == 0)
    status = logs->close_shapes();
  if (status == 0 && logs->has_shapes())
    status = log_replaced_base_shapes(fold, logs->shapes());
  if (status != 0)
    return status;
  status = logs->log_rasters_by_query(fold.lineage.c_str(), fold.folded.c_str());
  if (status != 0) {
    VLS_print_vlmerr(fold.instance->log, 0,
                     "DB_registered_table_make_state_base: \n\tError adding base table rows to "
                     "raster logfile.\n");
    return status;
  }
  return logs->log_documents_by_query(fold.lineage.c_str(), fold.folded.c_str());
}

// The business columns for the copy, the LONG RAW column as a placeholder
// its values replace row by row afterwards.
std::string copy_list(const VL_COLUMN_DEF *columns, int16_t count, int16_t long_raw)
{
  std::string list;
  for (int16_t i = 0; i < count; ++i) {
    if (i > 0)
      list += ",";
    if (i != long_raw)
      list += std::string("a.") + columns[i].column_name;
    else
      list += columns[i].nulls_allowed ? "NULL" : "HEXTORAW('00')";
  }
  return list;
}

// The first BLOB column the database keeps as LONG RAW; -1 for none.
int16_t long_raw_column(const Fold &fold, const VL_COLUMN_DEF *columns, int16_t count)
{
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type == VL_BLOB_TYPE &&
        db_column_is_long_raw(fold.instance, fold.tables.business, columns[i].column_name))
      return i;
  }
  return -1;
}

// Steps inside the fold's transaction, up to the commit.
int32_t move_rows(const Fold &fold, const VL_COLUMN_DEF *columns, int16_t count)
{
  const RowStateTables &t = fold.tables;
  const std::string high = std::to_string(fold.high_state);
  int32_t status =
      run_step(fold,
               std::string("DELETE FROM ") + t.business + " WHERE " + t.row_id +
                   " IN (SELECT DISTINCT VLM_DELETES_ROW_ID FROM " + t.deletes +
                   " WHERE DELETED_AT IN (" + fold.lineage + "))",
               DB_EXEC_DEFAULT, "\n", "Error when deleting replaced rows from base table.");
  if (status != 0)
    return status;
  const int16_t long_raw = long_raw_column(fold, columns, count);
  const std::string insert = std::string("INSERT INTO ") + t.business + " SELECT " +
                             copy_list(columns, count, long_raw) + surviving_versions(fold);
  status = S_execute_dmlsql(fold.instance, insert.c_str(), DB_EXEC_DEFAULT,
                            "Error when copying rows between states.");
  if (status == 0 && long_raw >= 0) {
    status = db_copy_long_raw_values(fold.instance, t.business, columns[long_raw].column_name,
                                     t.row_id.c_str(),
                                     (std::string("SELECT ") + columns[long_raw].column_name + "," +
                                      t.row_id + surviving_versions(fold))
                                         .c_str());
  }
  if (status == 0) {
    status = run_step(fold,
                      std::string("DELETE FROM ") + t.adds + " WHERE vlm_state_id IN (" +
                          fold.folded + ") OR vlm_state_id = " + high,
                      DB_EXEC_DEFAULT, " ", "Error when deleting unneeded rows from adds table.");
  }
  if (status == 0) {
    status =
        run_step(fold,
                 std::string("DELETE FROM ") + t.deletes + " WHERE  deleted_at IN (" + fold.folded +
                     ") OR deleted_at = " + high,
                 DB_EXEC_DEFAULT, " ", "Error when deleting unneeded rows from deletes table.");
  }
  if (status == 0) {
    status = run_step(fold,
                      std::string("UPDATE ") + t.deletes + " SET    VLM_STATE_ID = 0 WHERE  " +
                          "VLM_STATE_ID IN (" + fold.lineage + ")",
                      DB_EXEC_COMMIT, " ", "Error when updating rows in deletes table.");
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_make_state_base(DB_INSTANCE *instance,
                                                             const VL_REGINFO *registration,
                                                             int32_t high_state, int32_t,
                                                             const char *lineage,
                                                             const char *folded_states)
{
  if (!instance || !registration || !lineage || !lineage[0] || !folded_states ||
      !folded_states[0]) {
    return -65;
  }
  Fold fold(instance, high_state, lineage, folded_states);
  if (int32_t status = db_row_state_tables(instance, registration, &fold.tables); status != 0)
    return status;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (int32_t status = DB_table_describe(instance, fold.tables.business, nullptr, &count, &columns);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    if (!db_is_plain_identifier(columns[i].column_name, DB_COLUMN_NAME_SIZE))
      status = -66;
  }
  OrphanLogs logs(instance, registration, fold.tables);
  if (status == 0)
    status = logs.open_shapes();
  if (status == 0)
    status = log_orphan_candidates(fold, &logs);
  if (status == 0)
    status = move_rows(fold, columns, count);
  std::free(columns);
  if (status != 0)
    return db_state_rows_rollback(instance, status);
  // The fold stands; every clean-up runs and the first failure is the result.
  return logs.clean_up_every();
}
