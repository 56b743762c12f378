// SQL trace runs: the client's switch statements and one row per executed
// statement.
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/trace/session_trace.h"
#include "core/trace/trace_tables.h"

namespace
{

constexpr const char *kTraceOn = "VLMSESSIONTRACE ON";
constexpr const char *kTraceOff = "VLMSESSIONTRACE OFF";
constexpr const char *kSwitchReplacement = "SELECT 1 FROM DUAL";

int32_t write_row(DB_INSTANCE *instance, SessionTrace *trace)
{
  DB_SDA *sda = &trace->sql_insert;
  static const std::string sql = std::string("INSERT INTO ") + DB_SQL_TRACE_TABLE +
                                 " (user_id,sql_id,sql_type,text) VALUES (:1,:2,:3,:4)";
  if (int32_t status =
          db_trace_statement_open(instance, sda, &trace->sql_insert_prepared, sql.c_str(), 4);
      status != 0) {
    return status;
  }
  char text[DB_TRACE_TEXT_MAX + 1];
  const size_t length =
      db_trace_cut_length(trace->statement.data(), trace->statement.size(), DB_TRACE_TEXT_MAX);
  std::memcpy(text, trace->statement.data(), length);
  text[length] = '\0';
  if (db_sda_bind_by_name(sda, ":1", &trace->user_id, sizeof(int32_t), SQLT_INT, nullptr,
                          nullptr) != 0 ||
      db_sda_bind_by_name(sda, ":2", &trace->sql_id, sizeof(int32_t), SQLT_INT, nullptr, nullptr) !=
          0 ||
      db_sda_bind_by_name(sda, ":3", &trace->last_statement_type, sizeof(int32_t), SQLT_INT,
                          nullptr, nullptr) != 0 ||
      db_sda_bind_by_name(sda, ":4", text, sizeof text, SQLT_STR, nullptr, nullptr) != 0 ||
      db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT) < 0) {
    dberr(instance, db_sda_oci_error(sda));
    db_trace_statement_close(instance, sda, &trace->sql_insert_prepared);
    return -51;
  }
  return 0;
}

} // namespace

int32_t db_sql_trace_insert(DB_INSTANCE *instance)
{
  SessionTrace *trace = instance->session_trace;
  if (!trace)
    return 0;
  const int32_t level = trace->level;
  trace->level = 0;
  const int32_t status = write_row(instance, trace);
  trace->level = level;
  if (status != 0)
    return status;
  trace->last_statement_type = 0;
  trace->statement.clear();
  ++trace->sql_id;
  db_trace_statement_done(instance, &trace->sql_insert, &trace->sql_insert_prepared);
  return 0;
}

void db_sql_trace_start(DB_INSTANCE *instance, const char *tag)
{
  SessionTrace *trace = instance->session_trace;
  if (!trace)
    return;
  const size_t length = tag ? std::strlen(tag) : 0;
  trace->user_tag.assign(tag ? tag : "", db_trace_cut_length(tag, length, DB_TRACE_TAG_MAX));
  trace->level = 2;
  trace->sql_id = 1;
  trace->totals = db_session_trace_totals_with_current(*trace);
  db_session_trace_clear_current(trace);
  trace->user_id = trace->session_id == 1 ? DB_TRACE_FIRST_RUN : trace->user_id + 1;
}

int32_t db_sql_trace_stop(DB_INSTANCE *instance)
{
  const int32_t status = db_session_trace_insert(instance);
  if (status == 0 && instance->session_trace)
    instance->session_trace->level = 1;
  return status;
}

int32_t db_session_trace_parse_sql(DB_INSTANCE *instance, const char **sql)
{
  if (const char *on = std::strstr(*sql, kTraceOn)) {
    const char *after = on + std::strlen(kTraceOn);
    db_sql_trace_start(instance, *after != '\0' ? after + 1 : after);
    *sql = kSwitchReplacement;
    return 0;
  }
  if (std::strstr(*sql, kTraceOff)) {
    if (int32_t status = db_sql_trace_stop(instance); status != 0)
      return status;
    *sql = kSwitchReplacement;
  }
  return 0;
}
