// Merging the changes of source states into a target state: the row
// versions they wrote and did not delete again, and their deletions of
// rows the target's lineage sees, in one transaction.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dbtables.h"

namespace
{

// The business columns, each followed by ",".
int32_t column_list(DB_INSTANCE *instance, const char *business, std::string *list)
{
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (int32_t status = DB_table_describe(instance, business, nullptr, &count, &columns);
      status != 0) {
    return status;
  }
  int32_t status = 0;
  for (int16_t i = 0; i < count && status == 0; ++i) {
    if (db_is_plain_identifier(columns[i].column_name, DB_COLUMN_NAME_SIZE))
      *list += std::string(columns[i].column_name) + ",";
    else
      status = -66;
  }
  std::free(columns);
  return status;
}

// The source states' surviving row versions, copied into the target.
std::string adds_statement(const RowStateTables &t, const std::string &columns, int32_t target,
                           const char *sources)
{
  const std::string &r = t.row_id;
  return std::string("INSERT INTO ") + t.adds + " (" + columns + "VLM_STATE_ID) SELECT " + columns +
         std::to_string(target) + " FROM " + t.adds +
         " a, (SELECT VLM_DELETES_ROW_ID,VLM_STATE_ID FROM " + t.deletes +
         " WHERE DELETED_AT IN (" + sources + ")) d WHERE a.VLM_STATE_ID IN (" + sources +
         ") AND a." + r +
         " = d.VLM_DELETES_ROW_ID(+) AND a.VLM_STATE_ID = d.VLM_STATE_ID(+) AND d.VLM_STATE_ID "
         "IS NULL";
}

// A deletes row in the target for every version the target's lineage sees
// whose row a source state deleted.
std::string deletes_statement(const RowStateTables &t, int32_t target, const char *sources,
                              const char *lineage)
{
  const std::string &r = t.row_id;
  const std::string deleted_in_lineage =
      std::string("(SELECT VLM_DELETES_ROW_ID, VLM_STATE_ID FROM ") + t.deletes +
      " WHERE DELETED_AT IN (" + lineage + "))";
  const std::string visible =
      "(SELECT a2." + r + ", a2.VLM_STATE_ID FROM " + t.adds + " a2, " + deleted_in_lineage +
      " d2 WHERE a2.VLM_STATE_ID IN (" + lineage + ") AND a2." + r +
      " = d2.VLM_DELETES_ROW_ID(+) AND a2.VLM_STATE_ID = d2.VLM_STATE_ID(+) AND d2.VLM_STATE_ID "
      "IS NULL UNION ALL SELECT b." +
      r + ",0 FROM " + t.business + " b, " + deleted_in_lineage + " d3 WHERE b." + r +
      " = d3.VLM_DELETES_ROW_ID(+) AND d3.VLM_STATE_ID IS NULL) a";
  return std::string("INSERT INTO ") + t.deletes +
         " (VLM_STATE_ID,VLM_DELETES_ROW_ID,DELETED_AT) SELECT "
         "a.VLM_STATE_ID,d.VLM_DELETES_ROW_ID," +
         std::to_string(target) + " FROM " + visible +
         ", (SELECT DISTINCT VLM_DELETES_ROW_ID FROM " + t.deletes + " WHERE DELETED_AT IN (" +
         sources + ")) d WHERE a." + r + " = d.VLM_DELETES_ROW_ID";
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_copy_changes(DB_INSTANCE *instance,
                                                          const VL_REGINFO *registration,
                                                          int32_t target_state,
                                                          const char *source_states,
                                                          const char *target_lineage)
{
  if (!instance || !registration || !source_states || !source_states[0] || !target_lineage ||
      !target_lineage[0]) {
    return -65;
  }
  RowStateTables tables;
  if (int32_t status = db_row_state_tables(instance, registration, &tables); status != 0)
    return status;
  std::string columns;
  if (int32_t status = column_list(instance, tables.business, &columns); status != 0)
    return status;
  // One block: a failure of either statement undoes both.
  const std::string block =
      "BEGIN /* Velmor plsql */ " + adds_statement(tables, columns, target_state, source_states) +
      "; " + deletes_statement(tables, target_state, source_states, target_lineage) + "; END;";
  DB_ORA_ERROR error;
  if (db_state_rows_run(instance, block.c_str(), DB_EXEC_COMMIT, &error) == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0,
                   "DB_registered_table_copy_changes (%s,%d) Execute Immediate error (%d).\n",
                   tables.deletes, target_state, error.code);
  return db_state_rows_failure(instance, error);
}
