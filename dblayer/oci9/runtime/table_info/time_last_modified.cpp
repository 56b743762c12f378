// Times of last change of the system tables: the read of all of them in
// one round trip, kept in the instance, and the stamp of one, kept in a
// held cursor.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "core/value_conversions.h"
#include "vlm_dbtable_info.h"

namespace
{

constexpr const char *kReadTimes =
    "SELECT table_name, time_last_modified FROM   vlm.vlm_tables_modified ";
constexpr int32_t kRows = 5;
constexpr int32_t kNameBytes = 33;
constexpr int32_t kTraceSelect = 1;
constexpr int32_t kTraceStamp = 8;

constexpr const char *kStampBlock =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; CURSOR check_tlm_cursor (check_table_name  IN  "
    "VARCHAR2) IS SELECT time_last_modified FROM   vlm.vlm_tables_modified WHERE  table_name = "
    "check_table_name FOR UPDATE; passed_time_last_modified  DATE := :time_last_modified; "
    "found_time_last_modified   DATE; new_time_last_modified     DATE; passed_table_name        "
    "  VARCHAR2(30) := :table_name; a_second                   NUMBER := 1/(24 * 60 * 60); "
    "BEGIN /* Velmor plsql */ OPEN check_tlm_cursor (passed_table_name); FETCH check_tlm_cursor "
    "INTO found_time_last_modified; CLOSE check_tlm_cursor;IF passed_time_last_modified > "
    "found_time_last_modified THEN new_time_last_modified := passed_time_last_modified; ELSE "
    "new_time_last_modified := found_time_last_modified + a_second; END IF; UPDATE "
    "vlm.vlm_tables_modified SET    time_last_modified = new_time_last_modified WHERE  "
    "table_name = passed_table_name; COMMIT; :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION "
    "WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; ROLLBACK; END;";

struct TimesBuffer {
  char names[kRows][kNameBytes];
  uint8_t dates[kRows][DB_DATE_SIZE];
  int16_t name_indicators[kRows];
  int16_t date_indicators[kRows];
};

struct StampBuffer {
  char table[DB_TABLE_NAME_SIZE];
  uint8_t date[DB_DATE_SIZE];
  DB_PACKAGE_OUTPUTS outputs;
};

// The output a row of the table fills, or -1 for rows not reported.
int32_t output_of(const char *table)
{
  struct Row {
    const char *name;
    int32_t output;
  };
  static constexpr Row kOutputs[] = {{"LAYERS", DB_TLM_LAYERS},
                                     {"TABLE_REGISTRY", DB_TLM_TABLE_REGISTRY},
                                     {"VLM_XML_COLUMNS", DB_TLM_XML_COLUMNS},
                                     {"RASTER_COLUMNS", DB_TLM_RASTER_COLUMNS}};
  for (const Row &row : kOutputs) {
    if (std::strcmp(row.name, table) == 0)
      return row.output;
  }
  return -1;
}

int32_t define_times(DB_SDA *sda, TimesBuffer *buffer)
{
  const int32_t status = db_sda_define_by_pos(sda, 1, buffer->names, kNameBytes, SQLT_STR,
                                              buffer->name_indicators, nullptr, nullptr);
  if (status != 0)
    return status;
  return db_sda_define_by_pos(sda, 2, buffer->dates, DB_DATE_SIZE, SQLT_DAT,
                              buffer->date_indicators, nullptr, nullptr);
}

// Prepares the stamp block and binds what stays bound: the time and the
// outputs.
int32_t bind_stamp(DB_SDA *sda, StampBuffer *buffer)
{
  const int32_t status = db_sda_bind_by_name(sda, ":time_last_modified", buffer->date, DB_DATE_SIZE,
                                             SQLT_DAT, nullptr, nullptr);
  return status == 0 ? db_package_bind_outputs(sda, &buffer->outputs) : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_table_time_last_modified_get(DB_INSTANCE *instance, int32_t times[DB_TLM_COUNT])
{
  HeldCursor *kept = &instance->times_last_modified;
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, kept, kReadTimes, 0, 2, sizeof(TimesBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<TimesBuffer *>(kept->buffer);
  int32_t status = prepared ? define_times(&kept->statement, buffer) : 0;
  if (SessionTrace *trace = instance->session_trace) {
    trace->last_statement_type = kTraceSelect;
    trace->statement = kReadTimes;
  }
  if (status == 0) {
    std::memset(buffer->names, 0, sizeof buffer->names);
    status = db_sda_execute_and_fetch(&kept->statement, kRows);
  }
  if (status != 0 && status != 1403) {
    return db_held_cursor_fail(instance, kept);
  }
  for (int32_t i = 0; i < DB_TLM_COUNT; ++i)
    times[i] = 0;
  const int32_t rows =
      kept->statement.rows_processed < kRows ? kept->statement.rows_processed : kRows;
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t output = output_of(buffer->names[row]);
    if (output < 0 || buffer->date_indicators[row] != 0)
      continue;
    struct tm calendar = {};
    db_dbms_to_vlm_date(buffer->dates[row], &calendar);
    times[output] = static_cast<int32_t>(std::mktime(&calendar));
  }
  db_cache_check_max_cursors(instance, &kept);
  return 0;
}

VL_ERROR_CODE DBS_table_time_last_modified_set(DB_INSTANCE *instance, const char *table,
                                               int32_t time)
{
  char owner[DB_OWNER_NAME_SIZE], bare[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, instance->user_name, nullptr, owner, bare);
  if (strcasecmp(owner, DB_SYSTEM_OWNER) != 0)
    return -25;
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_STAMP_TIME_LAST_MODIFIED];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, kStampBlock, 4, 0, sizeof(StampBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<StampBuffer *>(slot->buffer);
  if (prepared && bind_stamp(&slot->statement, buffer) != 0)
    return db_held_cursor_fail(instance, slot);
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kTraceStamp;

  std::snprintf(buffer->table, sizeof buffer->table, "%s", bare);
  if (db_sda_bind_by_name(&slot->statement, ":table_name", buffer->table,
                          static_cast<int32_t>(std::strlen(buffer->table)), SQLT_CHR, nullptr,
                          nullptr) != 0) {
    return db_held_cursor_fail(instance, slot);
  }
  const time_t seconds = time;
  struct tm calendar = {};
  localtime_r(&seconds, &calendar);
  db_vlm_date_to_dbms(calendar, buffer->date);
  std::memset(&buffer->outputs, 0, sizeof buffer->outputs);
  db_sda_execute_nrows(&slot->statement, 1);
  if (slot->statement.last_status != 0)
    return db_held_cursor_fail(instance, slot);
  if (buffer->outputs.sql_code == 0) {
    db_held_cursor_done(instance, slot, false);
    return 0;
  }
  char message[DB_TABLE_NAME_SIZE + 64];
  std::snprintf(message, sizeof message,
                "Error executing PL/SQL block to set time last modified for %s.", bare);
  return db_package_status(instance, buffer->outputs.sql_code, buffer->outputs.error_string,
                           buffer->outputs.error_length, message);
}

} // extern "C"
