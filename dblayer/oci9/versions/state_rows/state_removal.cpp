// Removing what a list of states wrote into a versioned table: its adds
// rows and deletes rows, then the shapes, rasters and documents no row refers
// to any more.
#include <string>

#include "core/instance.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/orphan_logs.h"
#include "versions/state_rows/state_rows.h"

namespace
{

int32_t delete_rows(DB_INSTANCE *instance, const char *table, const std::string &sql,
                    const char *states)
{
  DB_ORA_ERROR error;
  if (db_state_rows_run(instance, sql.c_str(), DB_EXEC_DEFAULT, &error) == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0,
                   "DB_registered_table_remove_state (%s,(%s)) Execute Immediate error (%d).\n",
                   table, states, error.code);
  return db_state_rows_failure(instance, error);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_registered_table_remove_state_list(DB_INSTANCE *instance,
                                                    const VL_REGINFO *registration,
                                                    const char *states)
{
  if (!instance || !registration || !states || !states[0])
    return -65;
  RowStateTables tables;
  if (int32_t status = db_row_state_tables(instance, registration, &tables); status != 0)
    return status;
  OrphanLogs logs(instance, registration, tables);
  int32_t status = logs.open_shapes();
  if (status == 0)
    status = logs.log_shapes_of_states(states, nullptr);
  if (status == 0)
    status = logs.log_rasters_of_states(states);
  if (status == 0)
    status = logs.log_documents_of_states(states);
  if (status != 0)
    return status;
  const std::string list = std::string(" IN (") + states + ")";
  if (status = delete_rows(instance, tables.adds,
                           std::string("DELETE FROM ") + tables.adds + " WHERE VLM_STATE_ID" + list,
                           states);
      status != 0) {
    return status;
  }
  if (status = delete_rows(instance, tables.deletes,
                           std::string("DELETE FROM ") + tables.deletes + " WHERE VLM_STATE_ID" +
                               list + " OR DELETED_AT" + list,
                           states);
      status != 0) {
    return status;
  }
  // Every clean-up runs: a document or raster clean-up failure is the
  // result, else a failure of the shape clean-up.
  const int32_t result = logs.clean_up_shapes();
  status = logs.clean_up_rasters();
  const int32_t documents = logs.clean_up_documents();
  return documents != 0 ? documents : status != 0 ? status : result;
}

VL_ERROR_CODE DB_registered_table_remove_state(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, int32_t state_id)
{
  const std::string state = std::to_string(state_id);
  return DB_registered_table_remove_state_list(instance, registration, state.c_str());
}

} // extern "C"
