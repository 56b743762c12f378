// The session trace: counters of a connection's database work, written as
// rows of VELMOR_TRACE_SESSION in the connecting user's schema, and the SQL
// trace: one row of VELMOR_SQL_TRACE per statement executed while a run is
// on. The instance holds the record only while tracing is on; the statement
// layer and the other counting code count into it only when it exists.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <string>

#include "core/db_sda.h"

// Longest statement text and user tag a trace row holds, in bytes.
constexpr size_t DB_TRACE_TEXT_MAX = 3999;
constexpr size_t DB_TRACE_TAG_MAX = 32;

// First SQL trace run of a session.
constexpr int32_t DB_TRACE_FIRST_RUN = 100;

// The counters that session rows carry as totals over the session.
struct SessionTraceTotals {
  int32_t selects = 0;
  int32_t updates = 0;
  int32_t inserts = 0;
  int32_t deletes = 0;
  int32_t parse = 0;
  int32_t execute = 0;
  int32_t fetch = 0;
  int32_t rows_fetched = 0;
  int32_t commits = 0;
  int32_t describes = 0;
  int32_t desc_hits = 0;
  int32_t desc_misses = 0;
  int32_t spatial_selects = 0;
  int32_t sp_hits = 0;
  int32_t sp_misses = 0;
};

struct SessionTrace {
  // 1: session counters; 2: also SQL trace rows and a session row per run;
  // 0: nothing counted (also while the trace writes its own rows).
  int32_t level = 0;
  int32_t session_id = 1;          // of the next session row
  int32_t user_id = 0;             // the current SQL trace run, 0 before the first
  int32_t sql_id = 0;              // of the next SQL trace row of the run
  std::string user_tag;            // given with the run, at most DB_TRACE_TAG_MAX bytes
  std::string statement;           // text of the statement about to be traced (level 2)
  int32_t last_statement_type = 0; // written with the next SQL trace row

  int32_t session_insert_prepared = 0;
  DB_SDA session_insert{};
  int32_t sql_insert_prepared = 0;
  DB_SDA sql_insert{};

  // Current counters (of the run, or of the session before any run).
  int32_t selects = 0;
  int32_t updates = 0;
  int32_t inserts = 0;
  int32_t deletes = 0;
  int32_t parse = 0;
  int32_t execute = 0;
  int32_t fetch = 0;
  int32_t rows_fetched = 0;
  int32_t commits = 0;
  int32_t describes = 0;   // select lists asked of the describe cache
  int32_t desc_hits = 0;   // of those, answered by it
  int32_t desc_misses = 0; // describes sent to the database
  int32_t spatial_selects = 0;
  int32_t sp_hits = 0;
  int32_t sp_misses = 0;
  SessionTraceTotals totals;

  int32_t desc_tables = 0;
  int32_t desc_columns = 0;
  int32_t desc_bytes = 0; // never counted, written as 0
  int32_t sp_layers = 0;
  int32_t sp_cursors = 0;
  int32_t sp_bytes = 0; // never counted, written as 0
  int32_t cursors_allocated = 0;
  int32_t cursors_free = 0;
  int32_t held_cursors = 0;
  time_t start_time = 0; // database time when tracing started
  int32_t elapsed_time = 0;
};

struct DB_INSTANCE;

// The trace level asked for by the text of VLMSERVERTRACE: text that is not
// a number, and negative numbers, give 1; numbers above 2 give 2.
int32_t db_session_trace_level(const char *setting);

// Starts tracing at `level`: makes or empties both tables, then the record.
// Tables that cannot be made or emptied log why and leave tracing off (0).
// 0, -12, or the status of reading the database time.
int32_t db_session_trace_init(DB_INSTANCE *instance, int32_t level);
// Writes one session row in a transaction of its own, so that the
// connection's pending work is neither committed nor lost, and starts the
// next row's counters. 0; -51 (recorded); a failed prepare's or time
// read's status. A failed row leaves the counters as they were.
int32_t db_session_trace_insert(DB_INSTANCE *instance);
// Takes the describe and cursor figures from the caches before the
// instance's close frees them.
void db_session_trace_complete(DB_INSTANCE *instance);
// Frees the record and its statements; the instance's pointer becomes null.
void db_session_trace_free(DB_INSTANCE *instance);

// Starts a SQL trace run tagged `tag` (cut to DB_TRACE_TAG_MAX bytes).
void db_sql_trace_start(DB_INSTANCE *instance, const char *tag);
// Ends the run by writing its session row: 0 or the insert's status.
int32_t db_sql_trace_stop(DB_INSTANCE *instance);
// Recognises "VLMSESSIONTRACE ON [tag]" and "VLMSESSIONTRACE OFF" (exact
// case) in a client's statement text: starts or ends a run and points *sql
// at "SELECT 1 FROM DUAL". 0, or a failed stop's status (*sql unchanged).
int32_t db_session_trace_parse_sql(DB_INSTANCE *instance, const char **sql);
// Writes the SQL trace row of the statement about to execute (level 2),
// in the connection's transaction. 0; -51 (recorded); a failed prepare's
// status.
int32_t db_sql_trace_insert(DB_INSTANCE *instance);

// The totals with the current counters added, and the current counters
// cleared for the next row or run.
SessionTraceTotals db_session_trace_totals_with_current(const SessionTrace &trace);
void db_session_trace_clear_current(SessionTrace *trace);

// The trace's two kept statements, counted in cursors_used while prepared.
// Prepares one on first use with `binds` binds: 0 or the failed prepare's
// status.
int32_t db_trace_statement_open(DB_INSTANCE *instance, DB_SDA *statement, int32_t *prepared,
                                const char *sql, int32_t binds);
void db_trace_statement_close(DB_INSTANCE *instance, DB_SDA *statement, int32_t *prepared);
// Closes it again after a use while the connection is over its budget.
void db_trace_statement_done(DB_INSTANCE *instance, DB_SDA *statement, int32_t *prepared);

// The length of the longest start of text[0..length) of at most `max`
// bytes that ends on a character boundary of UTF-8.
size_t db_trace_cut_length(const char *text, size_t length, size_t max);
