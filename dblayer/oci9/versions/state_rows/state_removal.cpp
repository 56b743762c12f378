// Removing what a list of states wrote into a versioned table: its adds
// rows and deletes rows, then the shapes and rasters no row refers to any
// more.
#include <string>

#include "core/instance.h"
#include "gk_coordref.h"
#include "tables/rasters/raster_logfiles.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"
#include "vlm_dbraster_columns.h"

namespace
{

// The log files of what the removal may orphan, deleted when the removal
// stops before their clean-up.
struct OrphanLogs {
  DB_INSTANCE *instance;
  VL_LOGINFO shapes{};
  VL_LOG shape_descriptor = 0;
  VL_LOGINFO rasters{};
  bool has_shapes = false, has_rasters = false;

  ~OrphanLogs()
  {
    const VL_ERROR kept = instance->error;
    if (shape_descriptor != 0)
      DB_log_close(instance, shape_descriptor);
    if (has_shapes)
      DB_log_delete(instance, shapes.logfile_name);
    if (has_rasters)
      DB_log_delete(instance, rasters.logfile_name);
    instance->error = kept;
  }
};

// Logs the shape and raster ids held by the adds rows of the states.
int32_t log_orphan_candidates(DB_INSTANCE *instance, const VL_REGINFO *registration,
                              const RowStateTables &tables, const char *states, OrphanLogs *logs)
{
  if (registration->flags & VL_REG_LAYER) {
    if (int32_t status = db_shape_logfile_open(instance, registration, tables.adds, &logs->shapes,
                                               &logs->shape_descriptor);
        status != 0) {
      return status;
    }
    logs->has_shapes = true;
    if (int32_t status = db_shape_logfile_add_state_ids(instance, logs->shapes,
                                                        logs->shape_descriptor, states, nullptr);
        status != 0) {
      return status;
    }
  }
  if (registration->flags & VL_REG_RASTER) {
    if (int32_t status = db_raster_create_deleted_logfile_by_state(
            instance, registration, tables.adds, states, &logs->rasters);
        status != 0) {
      return status;
    }
    logs->has_rasters = true;
  }
  return 0;
}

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

int32_t delete_orphan_shapes(DB_INSTANCE *instance, const VL_REGINFO *registration,
                             const RowStateTables &tables, OrphanLogs *logs)
{
  if (int32_t status = DB_log_close(instance, logs->shape_descriptor); status != 0)
    return status;
  logs->shape_descriptor = 0;
  // A shape left behind costs room, never data: the removal goes on.
  db_layer_delete_orphan_shapes(instance, &tables.layer, registration, &logs->shapes);
  logs->has_shapes = false;
  return DB_log_delete(instance, logs->shapes.logfile_name);
}

int32_t delete_orphan_rasters(DB_INSTANCE *instance, const VL_REGINFO *registration,
                              const RowStateTables &tables, OrphanLogs *logs)
{
  VL_RASCOLINFO raster_column{};
  int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, tables.business, nullptr,
                                                    instance->user_name, &raster_column);
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  if (status == 0) {
    status = db_rastercolumn_delete_orphan_rasters_by_log(instance, registration, &raster_column,
                                                          &logs->rasters);
  }
  if (status != 0)
    return status;
  logs->has_rasters = false;
  return DB_log_delete(instance, logs->rasters.logfile_name);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_registered_table_remove_state_list(DB_INSTANCE *instance,
                                                    const VL_REGINFO *registration,
                                                    const char *states)
{
  if (!instance || !registration || !states || !states[0])
    return -65;
  // The documents of XML columns are released through the XML column
  // maintenance, which is not built yet.
  if (registration->flags & VL_REG_XML)
    return -83;
  RowStateTables tables;
  if (int32_t status = db_row_state_tables(instance, registration, &tables); status != 0)
    return status;
  OrphanLogs logs{instance};
  if (int32_t status = log_orphan_candidates(instance, registration, tables, states, &logs);
      status != 0) {
    return status;
  }
  const std::string list = std::string(" IN (") + states + ")";
  if (int32_t status = delete_rows(
          instance, tables.adds,
          std::string("DELETE FROM ") + tables.adds + " WHERE VLM_STATE_ID" + list, states);
      status != 0) {
    return status;
  }
  if (int32_t status = delete_rows(instance, tables.deletes,
                                   std::string("DELETE FROM ") + tables.deletes +
                                       " WHERE VLM_STATE_ID" + list + " OR DELETED_AT" + list,
                                   states);
      status != 0) {
    return status;
  }
  // Every clean-up runs: a raster clean-up failure is the result, else a
  // failure of the shape clean-up.
  int32_t result = 0;
  if (logs.has_shapes)
    result = delete_orphan_shapes(instance, registration, tables, &logs);
  if (logs.has_rasters) {
    if (int32_t status = delete_orphan_rasters(instance, registration, tables, &logs);
        status != 0) {
      return status;
    }
  }
  return result;
}

VL_ERROR_CODE DB_registered_table_remove_state(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration, int32_t state_id)
{
  const std::string state = std::to_string(state_id);
  return DB_registered_table_remove_state_list(instance, registration, state.c_str());
}

} // extern "C"
