// Temporary log files of the shapes and rows that state-row removals may
// orphan.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "logfiles/query_fills.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"

namespace
{

// A cleared record with a fresh name for the registration's ids.
int32_t start_record(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *target,
                     int32_t flags, VL_LOGINFO *logfile)
{
  *logfile = VL_LOGINFO{};
  std::memcpy(logfile->tag, "LoG", 4);
  if (int32_t status = DB_log_make_name(instance, logfile->logfile_name); status != 0)
    return status;
  std::snprintf(logfile->table_name, sizeof logfile->table_name, "%s", target);
  logfile->registration_id = registration->reg_id;
  logfile->registration = *registration;
  logfile->flags = flags;
  return 0;
}

// Deletes the log file, keeping the error that made it useless.
int32_t discard(DB_INSTANCE *instance, const VL_LOGINFO &logfile, int32_t status)
{
  const VL_ERROR kept = instance->error;
  DB_log_delete(instance, logfile.logfile_name);
  instance->error = kept;
  return status;
}

} // namespace

int32_t db_shape_logfile_open(DB_INSTANCE *instance, const VL_REGINFO *registration,
                              const char *target_table, VL_LOGINFO *logfile, VL_LOG *descriptor)
{
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, registration->table_name,
                                                       nullptr, registration->owner, &layer);
      status != 0) {
    return status;
  }
  const bool shapes_in_table = db_layer_storage_kind_of(layer->eflags) == DB_LAYER_STORAGE_SDO;
  const int32_t flags =
      DB_LOG_DELETE_IMMEDIATE | (shapes_in_table ? DB_LOG_TABLE_TARGET : DB_LOG_LAYER_TARGET);
  if (int32_t status = start_record(instance, registration, target_table, flags, logfile);
      status != 0) {
    return status;
  }
  std::snprintf(logfile->spatial_column, sizeof logfile->spatial_column, "%s",
                layer->spatial_column);
  DB_LOG_LAYER_ID(logfile) = layer->layer_id;
  return DB_log_open(instance, logfile, 1, descriptor);
}

const char *db_shape_logfile_id_column(const VL_LOGINFO &logfile)
{
  // Shapes kept in the table's own SDO_GEOMETRY column are logged by row id.
  return (logfile.flags & DB_LOG_TABLE_TARGET) ? logfile.registration.rowid_column
                                               : logfile.spatial_column;
}

int32_t db_shape_logfile_add_state_ids(DB_INSTANCE *instance, const VL_LOGINFO &logfile,
                                       VL_LOG descriptor, const char *states,
                                       const StateSubquery *lineage)
{
  const char *column = db_shape_logfile_id_column(logfile);
  if (!db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_object_name(logfile.table_name)) {
    return -66;
  }
  const char *state_set = lineage ? lineage->text : states;
  if (!state_set || !state_set[0])
    return -66;
  const std::string filter =
      std::string("vlm_state_id IN (") + state_set + ") AND " + column + " IS NOT NULL";
  if (!lineage) {
    return db_log_add_user_ids_by_query(instance, descriptor, column, nullptr, logfile.table_name,
                                        filter.c_str());
  }
  const char *const names[] = {":low_id3", ":high_id3", ":lineage_name3"};
  const int32_t values[] = {lineage->low_id, lineage->high_id, lineage->lineage_name};
  return db_log_add_user_ids_by_bound_query(instance, descriptor, column, nullptr,
                                            logfile.table_name, filter.c_str(), 3, names, values);
}

int32_t db_registered_table_make_id_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                            const int32_t *row_ids, int32_t count,
                                            VL_LOGINFO *logfile)
{
  char business[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, business);
  if (int32_t status = start_record(instance, registration, business,
                                    DB_LOG_DELETE_IMMEDIATE | DB_LOG_TABLE_TARGET, logfile);
      status != 0) {
    return status;
  }
  VL_LOG descriptor = 0;
  if (int32_t status = DB_log_open(instance, logfile, 1, &descriptor); status != 0)
    return status;
  if (int32_t status = DB_log_add_id_list(instance, descriptor, row_ids, count); status != 0) {
    const VL_ERROR kept = instance->error;
    DB_log_close(instance, descriptor);
    instance->error = kept;
    return discard(instance, *logfile, status);
  }
  if (int32_t status = DB_log_close(instance, descriptor); status != 0)
    return discard(instance, *logfile, status);
  return 0;
}
