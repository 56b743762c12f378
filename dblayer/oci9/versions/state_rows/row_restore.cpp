// Restoring rows of a multiversioned table: the state's own edits of
// chosen rows, or the newest change of each along the state's lineage,
// removed with the shapes and rasters only they held.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "logfiles/id_tables.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/id_logfile.h"
#include "versions/state_rows/orphan_logs.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblog.h"
#include "vlm_dbversion_rows.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kLineageFailure =
    "DB_registered_table_restore_rows_from_lineage_by_rowid(): %s, result = %d.\n";

int32_t checked_tables(DB_INSTANCE *instance, const VL_REGINFO *registration,
                       RowStateTables *tables)
{
  if (!instance || !registration)
    return -65;
  DB_instance_clear_xerr(instance);
  return db_row_state_tables(instance, registration, tables);
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_restore_rows(DB_INSTANCE *instance,
                                                          const VL_REGINFO *registration,
                                                          int32_t state_id, const int32_t *row_ids,
                                                          int32_t count)
{
  RowStateTables tables;
  if (int32_t status = checked_tables(instance, registration, &tables); status != 0)
    return status;
  IdLogfile ids(instance);
  if (int32_t status = ids.make(registration, row_ids, count); status != 0)
    return status;
  const std::string state = std::to_string(state_id);
  const std::string rows = ids.subquery();
  const std::string own_adds =
      "VLM_STATE_ID = " + state + " AND " + tables.row_id + " IN (" + rows + ")";
  OrphanLogs orphans(instance, registration, tables);
  int32_t status = orphans.log_adds_where(own_adds);
  if (status == 0) {
    status = S_execute_dmlsql(
        instance, (std::string("DELETE FROM ") + tables.adds + " WHERE  " + own_adds).c_str(),
        DB_EXEC_DEFAULT, "Error when removing rows from the adds table");
  }
  if (status == 0) {
    const std::string sql = std::string("DELETE FROM ") + tables.deletes +
                            " WHERE  DELETED_AT = " + state + " AND VLM_DELETES_ROW_ID IN (" +
                            rows + ")";
    status = S_execute_dmlsql(instance, sql.c_str(), DB_EXEC_DEFAULT,
                              "Error when removing rows from the deletes table");
  }
  if (status == 0)
    status = orphans.clean_up_in_turn();
  return status == 0 ? 0 : db_state_rows_rollback(instance, status);
}

extern "C" VL_ERROR_CODE DB_registered_table_restore_rows_from_lineage_by_rowid(
    DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t state_id, int32_t lineage_name,
    const int32_t *row_ids, int32_t count)
{
  RowStateTables tables;
  if (int32_t status = checked_tables(instance, registration, &tables); status != 0)
    return status;
  IdLogfile ids(instance);
  if (int32_t status = ids.make(registration, row_ids, count); status != 0) {
    VLS_print_vlmerr(instance->log, 1, kLineageFailure, "Error creating rowid logfile", status);
    return status;
  }
  // The states of the lineage up to the state (ids of this code, never
  // outside text).
  const std::string lineage = "SELECT l.lineage_id FROM VLM.state_lineages l WHERE "
                              "l.lineage_name = " +
                              std::to_string(lineage_name) +
                              " AND l.lineage_id <= " + std::to_string(state_id);
  const std::string rows = ids.subquery();
  const std::string &row_id = tables.row_id;
  const std::string adds = tables.adds;
  const std::string deletes = tables.deletes;
  // The newest adds state and deletion of a row in the lineage.
  const auto newest_adds = [&](const std::string &row) {
    return "(SELECT MAX(a2.VLM_STATE_ID) FROM " + adds + " a2 WHERE a2." + row_id + " = " + row +
           " AND a2.VLM_STATE_ID IN (" + lineage + "))";
  };
  const auto newest_deletion = [&](const std::string &row) {
    return "(SELECT MAX(d2.DELETED_AT) FROM " + deletes +
           " d2 WHERE d2.VLM_DELETES_ROW_ID = " + row + " AND d2.DELETED_AT IN (" + lineage + "))";
  };
  // Rows whose newest change is an adds row alone: their deletes entries
  // stay. Taken before anything is removed.
  std::vector<int32_t> adds_newest;
  int32_t status = db_state_rows_fetch_ids(
      instance,
      "SELECT a." + row_id + " FROM " + adds + " a WHERE a." + row_id + " IN (" + rows +
          ") AND a.VLM_STATE_ID IN (" + lineage + ") GROUP BY a." + row_id +
          " HAVING MAX(a.VLM_STATE_ID) > COALESCE(" + newest_deletion("a." + row_id) + ", -1)",
      &adds_newest);
  IdLogfile keep_deletes(instance);
  if (status == 0 && !adds_newest.empty()) {
    status = keep_deletes.make(registration, adds_newest.data(),
                               static_cast<int32_t>(adds_newest.size()));
  }
  // The adds rows that are the newest change of their row.
  const std::string removed_adds =
      row_id + " IN (" + rows + ") AND VLM_STATE_ID = " + newest_adds(adds + "." + row_id) +
      " AND VLM_STATE_ID >= COALESCE(" + newest_deletion(adds + "." + row_id) + ", -1)";
  OrphanLogs orphans(instance, registration, tables);
  if (status == 0)
    status = orphans.log_adds_where(removed_adds);
  if (status == 0) {
    status = S_execute_dmlsql(instance, ("DELETE FROM " + adds + " WHERE " + removed_adds).c_str(),
                              DB_EXEC_DEFAULT, "Error when removing rows from the adds table");
  }
  if (status == 0) {
    std::string sql = "DELETE FROM " + deletes + " WHERE VLM_DELETES_ROW_ID IN (" + rows +
                      ") AND DELETED_AT = " + newest_deletion(deletes + ".VLM_DELETES_ROW_ID");
    if (!adds_newest.empty())
      sql += " AND VLM_DELETES_ROW_ID NOT IN (" + keep_deletes.subquery() + ")";
    status = S_execute_dmlsql(instance, sql.c_str(), DB_EXEC_DEFAULT,
                              "Error when removing rows from the deletes table");
  }
  if (status == 0)
    status = orphans.clean_up_in_turn();
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 1, kLineageFailure, "Error restoring rows", status);
    return db_state_rows_rollback(instance, status);
  }
  return 0;
}
