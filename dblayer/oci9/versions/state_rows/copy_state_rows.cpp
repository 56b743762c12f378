// Copying rows between states: chosen rows of a multiversioned table made
// to look in the target (edit) state exactly as they look in the source
// state, set by set: the target's own versions go, the versions its
// lineage still sees are hidden by deletes entries, and the source's
// versions are written as the target's.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/id_tables.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/id_logfile.h"
#include "versions/state_rows/long_raw_copy.h"
#include "versions/state_rows/orphan_logs.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblog.h"
#include "vlm_dbtables.h"
#include "vlm_dbversion_rows.h"
#include "vlm_errlog.h"

namespace
{

// The versions the lineage sees of the rows `rows` names, as a row source
// "v" with the adds table's columns: base rows (state 0) the lineage did
// not delete and adds rows of the lineage it did not delete.
std::string visible(const RowStateTables &t, const VL_COLUMN_DEF *columns, int16_t count,
                    const std::string &lineage, const std::string &rows)
{
  std::string base_list, adds_list;
  for (int16_t i = 0; i < count; ++i) {
    const std::string name = columns[i].column_name;
    const bool state = name == "VLM_STATE_ID" || name == "vlm_state_id";
    base_list += (i ? ", " : "") + (state ? "0 VLM_STATE_ID" : "b." + name);
    adds_list += (i ? ", " : "") + std::string("a.") + name;
  }
  const std::string deleted =
      std::string("SELECT 1 FROM ") + t.deletes + " d WHERE d.vlm_deletes_row_id = ";
  return "(SELECT " + base_list + " FROM " + t.business + " b WHERE b." + t.row_id + " IN (" +
         rows + ") AND NOT EXISTS (" + deleted + "b." + t.row_id +
         " AND d.vlm_state_id = 0 AND d.deleted_at IN (" + lineage + ")) UNION ALL SELECT " +
         adds_list + " FROM " + t.adds + " a WHERE a." + t.row_id + " IN (" + rows +
         ") AND a.vlm_state_id IN (" + lineage + ") AND NOT EXISTS (" + deleted + "a." + t.row_id +
         " AND d.vlm_state_id = a.vlm_state_id AND d.deleted_at IN (" + lineage + "))) v";
}

struct Copy {
  DB_INSTANCE *instance;
  const VL_REGINFO *registration;
  RowStateTables tables;
  VL_COLUMN_DEF *columns = nullptr;
  int16_t count = 0;
  int16_t long_raw = -1;
};

// Everything after the work set is known; a failure is rolled back by
// the caller.
int32_t move(Copy &c, const std::string &source_lineage, int32_t target_state,
             const std::string &target_lineage, const std::string &work)
{
  const RowStateTables &t = c.tables;
  const std::string target = std::to_string(target_state);
  const std::string own = "VLM_STATE_ID = " + target + " AND " + t.row_id + " IN (" + work + ")";
  OrphanLogs orphans(c.instance, c.registration, t);
  int32_t status = orphans.log_adds_where(own);
  if (status == 0) {
    status = S_execute_dmlsql(
        c.instance, (std::string("DELETE FROM ") + t.adds + " WHERE " + own).c_str(),
        DB_EXEC_DEFAULT, "Error when deleting new rows before copy between states.");
  }
  if (status == 0)
    status = orphans.clean_up_in_turn();
  if (status == 0) {
    const std::string sql = std::string("INSERT INTO ") + t.deletes +
                            " (DELETED_AT, VLM_DELETES_ROW_ID, VLM_STATE_ID) SELECT " + target +
                            ", v." + t.row_id + ", v.VLM_STATE_ID FROM " +
                            visible(t, c.columns, c.count, target_lineage, work);
    status = S_execute_dmlsql(c.instance, sql.c_str(), DB_EXEC_DEFAULT,
                              "Error when adding delete entries for copy between states.");
  }
  if (status != 0)
    return status;
  std::string list;
  for (int16_t i = 0; i < c.count; ++i) {
    const std::string name = c.columns[i].column_name;
    list += i ? ", " : "";
    if (name == "VLM_STATE_ID" || name == "vlm_state_id")
      list += target;
    else if (i == c.long_raw)
      list += c.columns[i].nulls_allowed ? "NULL" : "HEXTORAW('00')";
    else
      list += "v." + name;
  }
  const std::string source = visible(t, c.columns, c.count, source_lineage, work);
  status = S_execute_dmlsql(
      c.instance,
      (std::string("INSERT INTO ") + t.adds + " (SELECT " + list + " FROM " + source + ")").c_str(),
      DB_EXEC_DEFAULT, "Error when copying rows between states.");
  if (status == 0 && c.long_raw >= 0) {
    const std::string column = c.columns[c.long_raw].column_name;
    status = db_copy_long_raw_values(
        c.instance, t.adds, column.c_str(), t.row_id.c_str(),
        ("SELECT v." + column + ", v." + t.row_id + " FROM " + source).c_str(),
        ("VLM_STATE_ID = " + target).c_str());
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_copy_state_rows(DB_INSTANCE *instance,
                                                             const VL_REGINFO *registration,
                                                             int32_t, const char *source_lineage,
                                                             int32_t, int32_t target_state,
                                                             const char *target_lineage, int32_t,
                                                             const int32_t *row_ids, int32_t count)
{
  if (!instance || !registration || !source_lineage || !target_lineage)
    return -65;
  DB_instance_clear_xerr(instance);
  Copy c{instance, registration, {}};
  if (int32_t status = db_row_state_tables(instance, registration, &c.tables); status != 0)
    return status;
  if (int32_t status = DB_table_describe(instance, c.tables.adds, nullptr, &c.count, &c.columns);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  for (int16_t i = 0; status == 0 && i < c.count; ++i) {
    if (!db_is_plain_identifier(c.columns[i].column_name, DB_COLUMN_NAME_SIZE))
      status = -66;
    else if (c.columns[i].vlm_type == VL_BLOB_TYPE &&
             db_column_is_long_raw(instance, c.tables.adds, c.columns[i].column_name))
      c.long_raw = i;
  }
  IdLogfile given(instance);
  if (status == 0)
    status = given.make(registration, row_ids, count);
  // The work set: the given rows the source sees, taken before anything
  // changes.
  std::vector<int32_t> seen;
  if (status == 0) {
    status = db_state_rows_fetch_ids(
        instance,
        "SELECT v." + c.tables.row_id + " FROM " +
            visible(c.tables, c.columns, c.count, source_lineage, given.subquery()),
        &seen);
  }
  IdLogfile work(instance);
  if (status == 0 && !seen.empty())
    status = work.make(registration, seen.data(), static_cast<int32_t>(seen.size()));
  if (status == 0 && !seen.empty()) {
    status = move(c, source_lineage, target_state, target_lineage, work.subquery());
    if (status != 0)
      status = db_state_rows_rollback(instance, status);
  }
  std::free(c.columns);
  return status;
}
