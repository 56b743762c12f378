// Starting, completing and ending a connection's session trace.
#include "core/trace/session_trace.h"

#include <cstdio>
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/trace/trace_tables.h"
#include "vlm_dbms.h"

namespace
{

// Runs a statement without binds once: 0, or the Oracle number of a
// failure (recorded on the instance; the status when there is none).
int32_t run_once(DB_INSTANCE *instance, const char *sql)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_RESET);
  db_sda_free(&sda);
  if (status >= 0)
    return 0;
  return instance->error.ext_error != 0 ? instance->error.ext_error : status;
}

// Makes a trace table, or empties it when it exists; false (logged) when
// neither works.
bool make_or_empty(DB_INSTANCE *instance, const char *table, const char *create_format)
{
  char sql[1024];
  std::snprintf(sql, sizeof sql, create_format, table);
  db_clear_vlm_error(instance);
  const int32_t created = run_once(instance, sql);
  if (created == 0)
    return true;
  const char *failure = "db_session_trace_init:Error creating table %s (%d)Error: << %s >>\n"
                        "Velmor Session Trace Aborted\n\n";
  if (created == 955) {
    std::snprintf(sql, sizeof sql, "TRUNCATE TABLE %s REUSE STORAGE", table);
    db_clear_vlm_error(instance);
    if (run_once(instance, sql) == 0)
      return true;
    failure = "db_session_trace_init:Error truncating table %s (%d)Error: << %s >>\n"
              "Velmor Session Trace Aborted\n\n";
  }
  VLS_print_vlmerr(instance->log, 0, failure, table, instance->error.ext_error,
                   instance->error.err_msg1);
  return false;
}

} // namespace

int32_t db_session_trace_level(const char *setting)
{
  int level = 0;
  if (std::sscanf(setting, "%d", &level) != 1 || level < 0)
    return 1;
  return level > 2 ? 2 : level;
}

int32_t db_session_trace_init(DB_INSTANCE *instance, int32_t level)
{
  if (!make_or_empty(instance, DB_TRACE_SESSION_TABLE, DB_TRACE_SESSION_CREATE) ||
      !make_or_empty(instance, DB_SQL_TRACE_TABLE, DB_SQL_TRACE_CREATE)) {
    return 0;
  }
  auto *trace = new (std::nothrow) SessionTrace{};
  if (!trace)
    return -12;
  int32_t now = 0;
  if (int32_t status = DB_dbms_current_time(instance, &now); status != 0) {
    delete trace;
    return status;
  }
  trace->level = level;
  trace->start_time = now;
  db_sda_init(instance, &trace->session_insert);
  db_sda_init(instance, &trace->sql_insert);
  instance->session_trace = trace;
  return 0;
}

void db_session_trace_complete(DB_INSTANCE *instance)
{
  SessionTrace *trace = instance->session_trace;
  if (!trace)
    return;
  // The connection keeps no describe cache yet: its entry count, hits and
  // described columns are all 0.
  trace->desc_tables = 0;
  trace->totals.desc_misses = 0;
  trace->sp_cursors = instance->cursor_cache.spatial_cursors_made;
  trace->held_cursors = instance->cursor_cache.cursors_used;
  // The trace's own statements, freed after the figures are taken.
  trace->cursors_free += trace->user_id != 0 ? 3 : 2;
}

void db_session_trace_free(DB_INSTANCE *instance)
{
  SessionTrace *trace = instance->session_trace;
  if (!trace)
    return;
  instance->session_trace = nullptr;
  db_sda_free(&trace->session_insert);
  db_sda_free(&trace->sql_insert);
  delete trace;
}

SessionTraceTotals db_session_trace_totals_with_current(const SessionTrace &t)
{
  SessionTraceTotals totals = t.totals;
  totals.selects += t.selects;
  totals.deletes += t.deletes;
  totals.inserts += t.inserts;
  totals.updates += t.updates;
  totals.commits += t.commits;
  totals.parse += t.parse;
  totals.execute += t.execute;
  totals.fetch += t.fetch;
  totals.rows_fetched += t.rows_fetched;
  totals.describes += t.describes;
  totals.spatial_selects += t.spatial_selects;
  totals.sp_hits += t.sp_hits;
  totals.sp_misses += t.sp_misses;
  return totals;
}

void db_session_trace_clear_current(SessionTrace *t)
{
  t->selects = t->updates = t->inserts = t->deletes = 0;
  t->parse = t->execute = t->fetch = t->rows_fetched = t->commits = 0;
  t->describes = t->desc_hits = t->desc_misses = 0;
  t->spatial_selects = t->sp_hits = t->sp_misses = 0;
}

int32_t db_trace_statement_open(DB_INSTANCE *instance, DB_SDA *statement, int32_t *prepared,
                                const char *sql, int32_t binds)
{
  if (*prepared)
    return 0;
  db_sda_init(instance, statement);
  statement->binds_requested = binds;
  if (int32_t status = db_sda_prepare_stmt(statement, sql); status != 0) {
    db_sda_free(statement);
    return status;
  }
  *prepared = 1;
  ++instance->cursor_cache.cursors_used;
  return 0;
}

void db_trace_statement_close(DB_INSTANCE *instance, DB_SDA *statement, int32_t *prepared)
{
  if (!*prepared)
    return;
  db_sda_free(statement);
  *prepared = 0;
  --instance->cursor_cache.cursors_used;
}

void db_trace_statement_done(DB_INSTANCE *instance, DB_SDA *statement, int32_t *prepared)
{
  const CursorCache &cache = instance->cursor_cache;
  if (cache.cursors_used > cache.max_cursors)
    db_trace_statement_close(instance, statement, prepared);
}

size_t db_trace_cut_length(const char *text, size_t length, size_t max)
{
  if (length <= max)
    return length;
  size_t cut = max;
  // Back off over continuation bytes so that no character is split.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}
