// Times of last change of lineages: the read of one lineage with the row -1
// (the last change of any lineage), kept in the instance, and the stamp
// through vlm.version_util, kept in a held cursor.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/package_call.h"
#include "core/value_conversions.h"
#include "vlm_dbtable_info.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kReadLineage =
    "SELECT lineage_name, time_last_modified FROM VLM.LINEAGES_MODIFIED WHERE lineage_name = "
    ":lineage_name OR lineage_name = -1";
constexpr const char *kStampBlock =
    "BEGIN /* Velmor plsql */ vlm.version_util.touch_lineage "
    "(:lineage_name,:time_last_modified); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
    "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr int32_t kTraceSelect = 1;
constexpr int32_t kTraceStamp = 8;

struct ReadBuffer {
  int32_t wanted;
  int32_t lineage;
  uint8_t date[DB_DATE_SIZE];
  int16_t date_indicator;
};

struct StampBuffer {
  int32_t lineage;
  uint8_t date[DB_DATE_SIZE];
  DB_PACKAGE_OUTPUTS outputs;
};

int32_t prepare_read(DB_SDA *sda, ReadBuffer *buffer)
{
  int32_t status = db_sda_define_by_pos(sda, 1, &buffer->lineage, sizeof buffer->lineage, SQLT_INT,
                                        nullptr, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_define_by_pos(sda, 2, buffer->date, DB_DATE_SIZE, SQLT_DAT,
                                  &buffer->date_indicator, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":lineage_name", &buffer->wanted, sizeof buffer->wanted,
                                 SQLT_INT, nullptr, nullptr);
  }
  return status;
}

int32_t prepare_stamp(DB_SDA *sda, StampBuffer *buffer)
{
  int32_t status = db_sda_bind_by_name(sda, ":lineage_name", &buffer->lineage,
                                       sizeof buffer->lineage, SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":time_last_modified", buffer->date, DB_DATE_SIZE, SQLT_DAT,
                                 nullptr, nullptr);
  }
  return status == 0 ? db_package_bind_outputs(sda, &buffer->outputs) : status;
}

// Puts the fetched row's time into the output its lineage names.
void take_row(const ReadBuffer &buffer, time_t *lineage_time, time_t *all_time)
{
  if (buffer.date_indicator != 0)
    return;
  struct tm calendar = {};
  db_dbms_to_vlm_date(buffer.date, &calendar);
  calendar.tm_isdst = -1;
  const time_t seconds = std::mktime(&calendar);
  if (buffer.lineage == buffer.wanted) {
    *lineage_time = seconds;
    if (buffer.wanted == -1)
      *all_time = seconds;
  } else {
    *all_time = seconds;
  }
}

void trace_statement(DB_INSTANCE *instance, int32_t type, const char *text)
{
  SessionTrace *trace = instance->session_trace;
  if (trace == nullptr || trace->level != 2)
    return;
  trace->last_statement_type = type;
  if (text != nullptr)
    trace->statement = text;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_lineage_time_last_modified_get(DB_INSTANCE *instance, int32_t lineage,
                                                 time_t *lineage_time, time_t *all_time)
{
  *lineage_time = 0;
  *all_time = 0;
  HeldCursor *kept = &instance->lineage_times;
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, kept, kReadLineage, 1, 2, sizeof(ReadBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<ReadBuffer *>(kept->buffer);
  if (prepared && prepare_read(&kept->statement, buffer) != 0)
    return db_held_cursor_fail(instance, kept);
  trace_statement(instance, kTraceSelect, kReadLineage);

  buffer->wanted = lineage;
  int32_t status = db_sda_execute_and_fetch(&kept->statement, 1);
  if (status == -51)
    return db_held_cursor_fail(instance, kept);
  while (status == 0) {
    take_row(*buffer, lineage_time, all_time);
    status = db_sda_fetch(&kept->statement, 1);
  }
  db_cache_check_max_cursors(instance, &kept);
  return status == 1403 ? 0 : status;
}

VL_ERROR_CODE DBS_lineage_time_last_modified_set(DB_INSTANCE *instance, int32_t lineage,
                                                 time_t time)
{
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_TOUCH_LINEAGE];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, kStampBlock, 4, 0, sizeof(StampBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<StampBuffer *>(slot->buffer);
  if (prepared && prepare_stamp(&slot->statement, buffer) != 0) {
    VLS_print_vlmerr(instance->log, 0, "Error in DBS_lineage_time_last_modified_set()\n\n%s\n\n",
                     kStampBlock);
    return db_held_cursor_fail(instance, slot);
  }
  trace_statement(instance, kTraceStamp, nullptr);

  buffer->lineage = lineage;
  struct tm calendar = {};
  localtime_r(&time, &calendar);
  db_vlm_date_to_dbms(calendar, buffer->date);
  std::memset(&buffer->outputs, 0, sizeof buffer->outputs);
  db_sda_execute_nrows(&slot->statement, 1);
  if (slot->statement.last_status != 0) {
    VLS_print_vlmerr(instance->log, 0, "Error in DBS_lineage_time_last_modified_set()\n\n%s\n\n",
                     kStampBlock);
    return db_held_cursor_fail(instance, slot);
  }
  if (buffer->outputs.sql_code == 0) {
    db_held_cursor_done(instance, slot, false);
    return 0;
  }
  char message[96];
  std::snprintf(message, sizeof message,
                "Error executing PL/SQL block to set time last modified for lineage %d.", lineage);
  return db_package_status(instance, buffer->outputs.sql_code, buffer->outputs.error_string,
                           buffer->outputs.error_length, message);
}

} // extern "C"
