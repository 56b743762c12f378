// Session rows of the session trace, written in a transaction of their own.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/trace/session_trace.h"
#include "core/trace/trace_tables.h"
#include "core/value_conversions.h"
#include "vlm_dbms.h"
#include "vlm_system.h"

namespace
{

constexpr int32_t kSessionColumns = 29;
constexpr const char *kColumns =
    "session_id,user_tag,user_id,start_time,selects,inserts,updates,deletes,parse,execute,fetch,"
    "rows_fetched,commits,describes,desc_hits,desc_misses,desc_tables,desc_columns,desc_bytes,"
    "spatial_selects,sp_hits,sp_misses,sp_layers,sp_cursors,sp_bytes,cursors_allocated,"
    "cursors_free,held_cursors,elapsed_time";

// An autonomous block, so that the row commits alone: the connection's own
// transaction stays open with whatever it holds.
std::string insert_block()
{
  std::string values;
  for (int32_t i = 1; i <= kSessionColumns; ++i)
    values += (i > 1 ? ",:" : ":") + std::to_string(i);
  return std::string("DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN INSERT INTO ") +
         DB_TRACE_SESSION_TABLE + " (" + kColumns + ") VALUES (" + values + "); COMMIT; END;";
}

const std::string kInsertBlock = insert_block();

// The values of one row, bound by name for each execution.
struct SessionRow {
  int32_t integers[kSessionColumns] = {}; // by placeholder number - 1; 2 and 4 unused
  char user_tag[DB_TRACE_TAG_MAX + 1] = {};
  int16_t user_tag_indicator = -1;
  uint8_t start_time[DB_DATE_SIZE] = {};
};

void fill_row(const SessionTrace &t, int32_t level, const SessionTraceTotals &totals,
              SessionRow &row)
{
  const bool current = level == 2;
  const int32_t counters[] = {
      current ? t.selects : totals.selects,
      current ? t.inserts : totals.inserts,
      current ? t.updates : totals.updates,
      current ? t.deletes : totals.deletes,
      current ? t.parse : totals.parse,
      current ? t.execute : totals.execute,
      current ? t.fetch : totals.fetch,
      current ? t.rows_fetched : totals.rows_fetched,
      current ? t.commits : totals.commits,
      current ? t.describes : totals.describes,
      current ? t.desc_hits : totals.desc_hits,
      current ? t.desc_misses : totals.desc_misses,
      t.desc_tables,
      t.desc_columns,
      t.desc_bytes,
      current ? t.spatial_selects : totals.spatial_selects,
      current ? t.sp_hits : totals.sp_hits,
      current ? t.sp_misses : totals.sp_misses,
      t.sp_layers,
      t.sp_cursors,
      t.sp_bytes,
      t.cursors_allocated,
      t.cursors_free,
      t.held_cursors,
      t.elapsed_time,
  };
  row.integers[0] = t.session_id;
  row.integers[2] = t.user_id;
  std::memcpy(&row.integers[4], counters, sizeof counters);
  if (level != 1 && !t.user_tag.empty()) {
    std::snprintf(row.user_tag, sizeof row.user_tag, "%s", t.user_tag.c_str());
    row.user_tag_indicator = 0;
  }
  struct tm local = {};
  VLS_localtime(t.start_time, &local);
  db_vlm_date_to_dbms(local, row.start_time);
}

int32_t bind_row(DB_SDA *sda, SessionRow &row)
{
  for (int32_t i = 1; i <= kSessionColumns; ++i) {
    const std::string name = ":" + std::to_string(i);
    int32_t status = 0;
    if (i == 2) {
      status = db_sda_bind_by_name(sda, name.c_str(), row.user_tag, sizeof row.user_tag, SQLT_STR,
                                   &row.user_tag_indicator, nullptr);
    } else if (i == 4) {
      status = db_sda_bind_by_name(sda, name.c_str(), row.start_time, sizeof row.start_time,
                                   SQLT_DAT, nullptr, nullptr);
    } else {
      status = db_sda_bind_by_name(sda, name.c_str(), &row.integers[i - 1], sizeof(int32_t),
                                   SQLT_INT, nullptr, nullptr);
    }
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t write_row(DB_INSTANCE *instance, SessionTrace *trace, int32_t level)
{
  int32_t now = 0;
  if (int32_t status = DB_dbms_current_time(instance, &now); status != 0)
    return status;
  trace->elapsed_time = static_cast<int32_t>(now - trace->start_time);

  DB_SDA *sda = &trace->session_insert;
  int32_t *prepared = &trace->session_insert_prepared;
  if (int32_t status =
          db_trace_statement_open(instance, sda, prepared, kInsertBlock.c_str(), kSessionColumns);
      status != 0) {
    return status;
  }

  const SessionTraceTotals totals = db_session_trace_totals_with_current(*trace);
  // The connection keeps no describe cache yet: no entries to count.
  trace->desc_tables = 0;
  trace->desc_misses = 0;
  trace->sp_cursors = instance->cursor_cache.spatial_cursors_made;
  trace->held_cursors = instance->cursor_cache.cursors_used;

  SessionRow row;
  fill_row(*trace, level, totals, row);
  if (bind_row(sda, row) != 0 || db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT) < 0) {
    dberr(instance, db_sda_oci_error(sda));
    db_trace_statement_close(instance, sda, prepared);
    return -51;
  }
  trace->totals = totals;
  db_session_trace_clear_current(trace);
  ++trace->session_id;
  db_trace_statement_done(instance, sda, prepared);
  return 0;
}

} // namespace

int32_t db_session_trace_insert(DB_INSTANCE *instance)
{
  SessionTrace *trace = instance->session_trace;
  if (!trace)
    return 0;
  // Level 0 while the row is written: the trace's own work is neither
  // counted nor traced.
  const int32_t level = trace->level;
  trace->level = 0;
  const int32_t status = write_row(instance, trace, level);
  trace->level = level;
  return status;
}
