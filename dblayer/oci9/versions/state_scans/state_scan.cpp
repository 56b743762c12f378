#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/where_clause.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scan_record.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kAllInOrder = "1 = 1 ORDER BY state_id";
constexpr size_t kTextLimit = 4096;

void free_last_lineage(StatesTableScan *scan)
{
  std::free(scan->last_lineage);
  scan->last_lineage = nullptr;
}

void drop_lineage_source(DB_INSTANCE *instance)
{
  if (db_lineage_cache_loaded(instance))
    db_free_lineage_cache(instance);
  else
    db_lineage_stmt_free(instance);
}

// Ends an open scan; the lineage cache stays, rewound.
void close_scan(DB_INSTANCE *instance, StatesTableScan *scan)
{
  db_sda_free(&scan->statement);
  db_rewind_lineage_cache(instance);
  delete scan->batch;
  scan->batch = nullptr;
  scan->open = false;
  free_last_lineage(scan);
}

int32_t fail(DB_INSTANCE *instance, StatesTableScan *scan)
{
  dberr(instance, db_sda_oci_error(&scan->statement));
  close_scan(instance, scan);
  drop_lineage_source(instance);
  return -51;
}

bool has_order_by(const char *where)
{
  std::string upper(where);
  for (char &c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find(" ORDER BY ") != std::string::npos;
}

// The query of the scan; empty when the where clause makes it too long.
std::string scan_text(const char *where, bool older_layout)
{
  const char *columns = older_layout ? "SELECT state_id,owner,creation_time,closing_time"
                                     : "SELECT state_id,owner,creation_time,closing_time, "
                                       "lineage_name";
  std::string keyword = " ";
  std::string clause;
  if (!where || (!older_layout && std::strcmp(where, kAllInOrder) == 0)) {
    clause = older_layout ? " " : "ORDER BY state_id";
  } else {
    keyword = "WHERE";
    clause = where;
    if (!has_order_by(where))
      clause += " ORDER BY state_id";
  }
  std::string text = std::string(columns) + " FROM VLM.states " + keyword + " " + clause;
  return clause.size() < kTextLimit && text.size() < kTextLimit ? text : std::string();
}

int32_t choose_lineage_source(DB_INSTANCE *instance, const char *where, bool older_layout)
{
  if (!older_layout && where && std::strcmp(where, kAllInOrder) == 0)
    return db_load_lineage_cache(instance);
  if (db_lineage_cache_loaded(instance)) {
    db_rewind_lineage_cache(instance);
    return 0;
  }
  return db_lineage_stmt_prepare(instance, older_layout ? DB_LINEAGE_BY_STATE : DB_LINEAGE_BY_NAME);
}

int32_t take_batch(DB_INSTANCE *instance, StatesTableScan *scan, int32_t status)
{
  if (status == 1403)
    scan->end_of_data = true;
  else if (status != 0)
    return fail(instance, scan);
  scan->rows_left = scan->statement.rows_processed - scan->rows_fetched;
  scan->rows_fetched = scan->statement.rows_processed;
  scan->next_row = 0;
  return 0;
}

int32_t open_scan(DB_INSTANCE *instance, StatesTableScan *scan, const char *where,
                  int32_t with_lineage, bool older_layout)
{
  if (scan->open) {
    close_scan(instance, scan);
    db_free_lineage_cache(instance);
  }
  std::string text;
  try {
    text = scan_text(where, older_layout);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (text.empty())
    return -250;
  if (with_lineage) {
    if (int32_t status = choose_lineage_source(instance, where, older_layout); status != 0)
      return status;
  }
  scan->batch = new (std::nothrow) StateRowBatch{};
  if (!scan->batch) {
    drop_lineage_source(instance);
    return -12;
  }
  db_sda_init(instance, &scan->statement);
  scan->statement.defines_requested = older_layout ? 4 : 5;
  if (int32_t status = db_sda_prepare_stmt(&scan->statement, text.c_str()); status != 0) {
    db_sda_free(&scan->statement);
    delete scan->batch;
    scan->batch = nullptr;
    return status;
  }
  if (db_define_state_columns(&scan->statement, scan->batch) != 0 ||
      (!older_layout &&
       db_sda_define_by_pos(&scan->statement, 5, scan->batch->lineage_names, sizeof(int32_t),
                            SQLT_INT, nullptr, nullptr, nullptr) != 0)) {
    return fail(instance, scan);
  }
  scan->end_of_data = false;
  scan->rows_fetched = 0;
  if (int32_t status =
          take_batch(instance, scan, db_sda_execute_and_fetch(&scan->statement, DB_STATE_BATCH));
      status != 0) {
    return status;
  }
  scan->open = true;
  return 0;
}

} // namespace

StatesTableScan *db_state_scan_record(DB_INSTANCE *instance)
{
  if (!instance->state_scan) {
    instance->state_scan = new (std::nothrow) StatesTableScan;
    db_instance_keep_release(instance, DB_PART_STATE_SCAN, db_state_scan_free);
  }
  return instance->state_scan;
}

int32_t S_state_scan(DB_INSTANCE *instance, int32_t step, const char *where, int32_t with_lineage,
                     int32_t older_layout, VL_STATEINFO *state)
{
  StatesTableScan *scan = db_state_scan_record(instance);
  if (!scan)
    return -12;
  if (step == DB_SCAN_CLOSE) {
    if (scan->open)
      close_scan(instance, scan);
    return 0;
  }
  if (step == DB_SCAN_OPEN) {
    if (int32_t status = open_scan(instance, scan, where, with_lineage, older_layout != 0);
        status != 0) {
      return status;
    }
    state->lineage = nullptr;
  } else if (!scan->open) {
    return -14;
  }
  if (scan->rows_left == 0 && !scan->end_of_data) {
    if (int32_t status = take_batch(instance, scan, db_sda_fetch(&scan->statement, DB_STATE_BATCH));
        status != 0) {
      return status;
    }
  }
  if (scan->rows_left == 0) {
    close_scan(instance, scan);
    state->lineage = nullptr;
    return DB_SCAN_END;
  }
  free_last_lineage(scan);
  const int32_t row = scan->next_row++;
  --scan->rows_left;
  const int32_t lineage_name = older_layout ? 0 : scan->batch->lineage_names[row];
  db_fill_state_record(*scan->batch, row, lineage_name, state);
  if (!with_lineage)
    return 0;
  int32_t count = 0;
  const int32_t status =
      db_lineage_cache_loaded(instance)
          ? db_lineage_cache_get(instance, lineage_name, state->id, &state->lineage, &count)
          : db_lineage_stmt_fetch(instance, lineage_name, state->id, &state->lineage, &count);
  if (status != 0)
    return status;
  state->lineage_length = count;
  scan->last_lineage = state->lineage;
  return 0;
}

extern "C" VL_ERROR_CODE DB_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                                       int32_t with_lineage, VL_STATEINFO *state)
{
  // A caller's clause is one condition, with room for the appended ordering.
  if (step == DB_SCAN_OPEN && where &&
      (!db_is_one_clause(where) || std::strlen(where) >= kTextLimit - 64)) {
    return -66;
  }
  int32_t status = S_state_scan(instance, step, where, with_lineage, 0, state);
  while (status == -172)
    status = S_state_scan(instance, DB_SCAN_NEXT, where, with_lineage, 0, state);
  return status;
}

void db_state_scan_free(DB_INSTANCE *instance)
{
  StatesTableScan *scan = instance->state_scan;
  if (!scan)
    return;
  if (scan->open)
    close_scan(instance, scan);
  for (HeldCursor &slot : scan->by_where)
    db_held_cursor_free(instance, &slot);
  std::free(scan->range.last_lineage);
  db_held_cursor_free(instance, &scan->range.query);
  delete scan;
  instance->state_scan = nullptr;
}
