// Temporary log files of the raster ids that a versioned delete releases.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "gk_coordref.h"
#include "core/sql_string.h"
#include "logfiles/id_tables.h"
#include "logfiles/query_fills.h"
#include "core/names/object_name_check.h"
#include "core/state_list_text.h"
#include "tables/rasters/raster_logfiles.h"
#include "vlm_dblog.h"
#include "vlm_dbraster_columns.h"

namespace
{

// What fills the new log file: a where clause on the target table, or a
// complete select of the data id and the raster id.
struct LogfileFill {
  bool complete_query = false;
  std::string sql;
};

// Builds the text of the lines in the SQL builder (one line each).
template <typename... Lines> int32_t build(std::string *sql, Lines... lines)
{
  SQLstring text = db_SQLstring_growable();
  int32_t status = 0;
  for (const std::string &line : {std::string(lines)...}) {
    if (status == 0)
      status = db_SQLstring_addline(&text, line.c_str(), nullptr);
  }
  if (status == 0)
    *sql = text.text ? text.text : "";
  std::free(text.text);
  return status;
}

// The raster column of the registered table (its only one).
int32_t raster_column_of(DB_INSTANCE *instance, const VL_REGINFO *registration,
                         std::string *column)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, table);
  VL_RASCOLINFO record{};
  const int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, table, nullptr,
                                                          registration->owner, &record);
  if (record.coordref)
    GkCoordRefFree(record.coordref);
  if (status != 0)
    return status;
  if (!db_is_plain_identifier(record.raster_column, DB_COLUMN_NAME_SIZE))
    return -66;
  *column = record.raster_column;
  return 0;
}

// Deletes the new log file after a failure, keeping the error record.
int32_t discard(DB_INSTANCE *instance, VL_LOG descriptor, const VL_LOGINFO &logfile,
                int32_t status)
{
  const VL_ERROR kept = instance->error;
  DB_log_close(instance, descriptor);
  DB_log_delete(instance, logfile.logfile_name);
  instance->error = kept;
  return status;
}

// Makes and opens the log file, fills it by what `make_fill` builds from
// the raster column and the opened record, and closes it.
template <typename MakeFill>
int32_t create(DB_INSTANCE *instance, const VL_REGINFO *registration, const char *target_table,
               VL_LOGINFO *logfile, MakeFill make_fill)
{
  if (!registration || !target_table || !logfile)
    return -65;
  std::string column;
  if (int32_t status = raster_column_of(instance, registration, &column); status != 0)
    return status;
  *logfile = VL_LOGINFO{};
  std::memcpy(logfile->tag, "LoG", 4);
  if (int32_t status = DB_log_make_name(instance, logfile->logfile_name); status != 0)
    return status;
  std::strncpy(logfile->table_name, target_table, sizeof logfile->table_name - 1);
  logfile->registration_id = registration->reg_id;
  logfile->registration = *registration;
  logfile->flags |= DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE;
  VL_LOG descriptor = 0;
  if (int32_t status = DB_log_open(instance, logfile, 1, &descriptor); status != 0)
    return status;
  LogfileFill fill;
  int32_t status = make_fill(column, *logfile, &fill);
  if (status == 0) {
    status = fill.complete_query
                 ? db_log_add_ids_by_complete_query(instance, descriptor, fill.sql.c_str())
                 : db_log_add_user_ids_by_query(instance, descriptor, column.c_str(), nullptr,
                                                target_table, fill.sql.c_str());
  }
  if (status != 0)
    return discard(instance, descriptor, *logfile, status);
  if (status = DB_log_close(instance, descriptor); status != 0) {
    const VL_ERROR kept = instance->error;
    DB_log_delete(instance, logfile->logfile_name);
    instance->error = kept;
  }
  return status;
}

} // namespace

int32_t db_raster_create_deleted_logfile(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                         const char *target_table, const VL_LOGINFO *rows,
                                         int32_t state_id, VL_LOGINFO *logfile)
{
  if (!rows)
    return -65;
  char ids[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, rows, instance->user_name, ids);
  if (!db_is_plain_object_name(ids) ||
      !db_is_plain_identifier(registration ? registration->rowid_column : nullptr,
                              DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  return create(instance, registration, target_table, logfile,
                [&](const std::string &column, const VL_LOGINFO &, LogfileFill *fill) {
                  return build(&fill->sql,
                               "VLM_STATE_ID = " + std::to_string(state_id) + " AND " + column +
                                   " IS NOT NULL AND " + registration->rowid_column +
                                   "  IN (SELECT vlm_row_id       FROM " + ids + " ",
                               db_log_has_data_id_column(*rows)
                                   ? "      WHERE logfile_data_id = " +
                                         std::to_string(rows->logfile_data_id) + ")"
                                   : std::string(")"));
                });
}

int32_t db_raster_create_deleted_logfile_where(DB_INSTANCE *instance,
                                               const VL_REGINFO *registration,
                                               const char *target_table, const char *condition,
                                               VL_LOGINFO *logfile)
{
  if (!condition || !condition[0])
    return -66;
  return create(instance, registration, target_table, logfile,
                [&](const std::string &column, const VL_LOGINFO &, LogfileFill *fill) {
                  return build(&fill->sql,
                               column + " IS NOT NULL AND (" + std::string(condition) + ")");
                });
}

int32_t db_raster_create_deleted_logfile_by_state(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration,
                                                  const char *target_table, const char *states,
                                                  VL_LOGINFO *logfile)
{
  if (!db_is_state_list(states))
    return -66;
  return create(instance, registration, target_table, logfile,
                [&](const std::string &column, const VL_LOGINFO &, LogfileFill *fill) {
                  return build(&fill->sql, std::string("VLM_STATE_ID IN (") + states + ") AND " +
                                               column + " IS NOT NULL");
                });
}

int32_t db_raster_create_deleted_logfile_by_query(DB_INSTANCE *instance,
                                                  const VL_REGINFO *registration,
                                                  const char *adds_table,
                                                  const char *deletes_table,
                                                  const char *deleting_states,
                                                  const char *adds_states, VL_LOGINFO *logfile)
{
  if ((deleting_states && deleting_states[0] && !db_is_state_list(deleting_states)) ||
      (adds_states && adds_states[0] && !db_is_state_list(adds_states)) ||
      !db_is_plain_object_name(adds_table) || !db_is_plain_object_name(deletes_table) ||
      !db_is_plain_identifier(registration ? registration->rowid_column : nullptr,
                              DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  char business[DB_QUALIFIED_NAME_SIZE];
  if (registration)
    db_make_user_table_name(registration, business);
  return create(
      instance, registration, adds_table, logfile,
      [&](const std::string &column, const VL_LOGINFO &opened, LogfileFill *fill) {
        if (!deleting_states || !deleting_states[0] || !adds_states || !adds_states[0])
          return -1;
        const std::string data_id = db_log_has_data_id_column(opened)
                                        ? std::to_string(opened.logfile_data_id) + ","
                                        : std::string();
        fill->complete_query = true;
        return build(&fill->sql, "SELECT " + data_id,
                     " b." + column + " FROM " + business + " b WHERE b." +
                         registration->rowid_column +
                         "  IN (SELECT DISTINCT VLM_DELETES_ROW_ID       FROM " + deletes_table +
                         "       WHERE DELETED_AT IN (" + deleting_states + ")) AND   b." +
                         column + " IS NOT NULL UNION SELECT ",
                     data_id, " a." + column + " FROM " + adds_table +
                                  " a WHERE VLM_STATE_ID IN (" + adds_states + ") AND   a." +
                                  column + " IS NOT NULL");
      });
}
