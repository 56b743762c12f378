// The states of one lineage name whose ids lie strictly between two ids,
// through a query the connection keeps prepared.
#include <cstdlib>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scan_record.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kRangeQuery =
    "SELECT state_id,owner,creation_time,closing_time, lineage_name FROM  VLM.states WHERE  "
    "state_id > :low_id AND state_id < :high_id AND lineage_name = :lineage_name";

struct RangeRows {
  StateRowBatch batch;
  int32_t low_id;
  int32_t high_id;
  int32_t lineage_name;
};

RangeRows *rows_of(StateRangeScan *range)
{
  return static_cast<RangeRows *>(range->query.buffer);
}

void free_last_lineage(StateRangeScan *range)
{
  std::free(range->last_lineage);
  range->last_lineage = nullptr;
}

void close_range(DB_INSTANCE *instance, StateRangeScan *range)
{
  db_rewind_lineage_cache(instance);
  range->open = false;
  free_last_lineage(range);
}

int32_t fail(DB_INSTANCE *instance, StateRangeScan *range)
{
  db_lineage_stmt_free(instance);
  close_range(instance, range);
  return db_held_cursor_fail(instance, &range->query);
}

int32_t prepare(DB_INSTANCE *instance, StateRangeScan *range)
{
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, &range->query, kRangeQuery, 3, 5,
                                           sizeof(RangeRows), &prepared);
      status != 0 || !prepared) {
    return status;
  }
  RangeRows *rows = rows_of(range);
  DB_SDA *sda = &range->query.statement;
  struct Bind {
    const char *name;
    int32_t *value;
  };
  const Bind binds[] = {{":lineage_name", &rows->lineage_name},
                        {":low_id", &rows->low_id},
                        {":high_id", &rows->high_id}};
  int32_t status = 0;
  for (const Bind &b : binds) {
    if (status == 0)
      status =
          db_sda_bind_by_name(sda, b.name, b.value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
  }
  if (status == 0)
    status = db_define_state_columns(sda, &rows->batch);
  if (status == 0)
    status = db_sda_define_by_pos(sda, 5, rows->batch.lineage_names, sizeof(int32_t), SQLT_INT,
                                  nullptr, nullptr, nullptr);
  return status == 0 ? 0 : db_held_cursor_fail(instance, &range->query);
}

// Counts the rows of a fetch; 1403 marks the end of the data.
int32_t take_batch(DB_INSTANCE *instance, StateRangeScan *range, int32_t status)
{
  if (status == 1403)
    range->end_of_data = true;
  else if (status != 0)
    return fail(instance, range);
  const int32_t processed = range->query.statement.rows_processed;
  range->rows_left = processed - range->rows_fetched;
  range->rows_fetched = processed;
  range->next_row = 0;
  if (range->end_of_data)
    db_held_cursor_done(instance, &range->query, false);
  return 0;
}

int32_t open_range(DB_INSTANCE *instance, StateRangeScan *range, int32_t low_id, int32_t high_id,
                   int32_t lineage_name, int32_t with_lineage)
{
  if (range->open) {
    db_free_lineage_cache(instance);
    close_range(instance, range);
  }
  if (with_lineage) {
    if (db_lineage_cache_loaded(instance))
      db_rewind_lineage_cache(instance);
    else if (int32_t status = db_lineage_stmt_prepare(instance, DB_LINEAGE_BY_NAME); status != 0)
      return status;
  }
  if (int32_t status = prepare(instance, range); status != 0)
    return status;
  RangeRows *rows = rows_of(range);
  rows->low_id = low_id;
  rows->high_id = high_id;
  rows->lineage_name = lineage_name;
  range->end_of_data = false;
  range->rows_fetched = 0;
  if (int32_t status = take_batch(
          instance, range, db_sda_execute_and_fetch(&range->query.statement, DB_STATE_BATCH));
      status != 0) {
    return status;
  }
  range->open = true;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_state_range_scan(DB_INSTANCE *instance, int32_t step, int32_t low_id,
                                             int32_t high_id, int32_t lineage_name,
                                             int32_t with_lineage, VL_STATEINFO *state)
{
  StatesTableScan *scan = db_state_scan_record(instance);
  if (!scan)
    return -12;
  StateRangeScan *range = &scan->range;
  if (step == DB_SCAN_CLOSE) {
    if (range->open)
      close_range(instance, range);
    return 0;
  }
  if (step == DB_SCAN_OPEN) {
    if (int32_t status = open_range(instance, range, low_id, high_id, lineage_name, with_lineage);
        status != 0) {
      return status;
    }
    state->lineage = nullptr;
  } else if (!range->open) {
    return -14;
  }
  if (range->rows_left == 0 && !range->end_of_data) {
    if (int32_t status =
            take_batch(instance, range, db_sda_fetch(&range->query.statement, DB_STATE_BATCH));
        status != 0) {
      return status;
    }
  }
  if (range->rows_left == 0) {
    close_range(instance, range);
    state->lineage = nullptr;
    return DB_SCAN_END;
  }
  free_last_lineage(range);
  const RangeRows *rows = rows_of(range);
  const int32_t row = range->next_row++;
  --range->rows_left;
  const int32_t name = rows->batch.lineage_names[row];
  db_fill_state_record(rows->batch, row, name, state);
  if (!with_lineage)
    return 0;
  int32_t count = 0;
  const int32_t status =
      db_lineage_cache_loaded(instance)
          ? db_lineage_cache_get(instance, name, state->id, &state->lineage, &count)
          : db_lineage_stmt_fetch(instance, name, state->id, &state->lineage, &count);
  if (status != 0)
    return status;
  state->lineage_length = count;
  range->last_lineage = state->lineage;
  return 0;
}
