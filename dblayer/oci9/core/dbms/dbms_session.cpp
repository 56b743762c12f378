// The database clock, the SQL trace switch and instance accessors.
#include "core/dbms/dbms_session.h"

#include <ctime>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "vlm_dbms.h"

namespace
{

constexpr const char *kClockQuery = "SELECT SYSDATE FROM DUAL ";

// Reads the database's time once: the difference to the local clock.
int32_t measure_clock(DB_INSTANCE *instance, int32_t *offset)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  uint8_t date[DB_DATE_SIZE] = {};
  int32_t status = db_sda_prepare_stmt(&sda, kClockQuery);
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2) {
    trace->statement = kClockQuery;
    trace->last_statement_type = 1;
  }
  if (status == 0)
    status = db_sda_define_by_pos(&sda, 1, date, sizeof date, SQLT_DAT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0) {
    DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    dberr(instance, error);
    return -51;
  }
  db_sda_free(&sda);
  struct tm calendar = {};
  db_dbms_to_vlm_date(date, &calendar);
  const time_t database_time = std::mktime(&calendar);
  *offset = static_cast<int32_t>(database_time - std::time(nullptr));
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_dbms_current_time(DB_INSTANCE *instance, int32_t *time)
{
  db_clear_vlm_error(instance);
  if (instance->clock_offset == DB_CLOCK_NOT_MEASURED) {
    int32_t offset = 0;
    if (int32_t status = measure_clock(instance, &offset); status != 0)
      return status;
    instance->clock_offset = offset;
  }
  *time = static_cast<int32_t>(std::time(nullptr) + instance->clock_offset);
  return 0;
}

int32_t db_analyze_sql(DB_INSTANCE *instance, int32_t on)
{
  const int32_t status = db_execute_ddlsql(
      instance, on ? "ALTER SESSION SET SQL_TRACE = TRUE" : "ALTER SESSION SET SQL_TRACE = FALSE",
      0, DB_EXEC_FETCH);
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "db_analyze_sql SQL_TRACE SET Error (%d).\n", status);
  } else {
    VLS_print_vlmerr(instance->log, 0,
                     on ? "SQL Trace Facility On...\n" : "SQL Trace Facility Off...\n");
  }
  return 0;
}

void db_get_string_pool_handle(DB_INSTANCE *instance, SQLstringPoolEntry **handle)
{
  *handle = &instance->sql_strings.first;
}

void db_set_vlm_id(DB_INSTANCE *instance, int32_t id)
{
  instance->connection_id = id;
}
