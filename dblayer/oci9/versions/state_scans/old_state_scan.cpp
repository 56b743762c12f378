#include "versions/state_scans/old_state_scan.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_compressed_feature.h"

namespace
{

// Set while the LONG RAW variant serves the process's older-layout scans.
std::atomic<bool> long_raw_variant{false};

int32_t define_columns(const OldStateVariant &variant, OldStateScan *scan)
{
  OldStateRowBatch *b = scan->batch;
  int32_t status = db_define_state_columns(&scan->statement, &b->states);
  if (status == 0) {
    status = db_sda_define_by_pos(&scan->statement, 5, b->lineage_lengths, sizeof(int32_t),
                                  SQLT_INT, nullptr, nullptr, nullptr);
  }
  return status == 0 ? variant.define_lineage(scan) : status;
}

int32_t open_scan(DB_INSTANCE *instance, const OldStateVariant &variant, OldStateScan *scan,
                  const char *where)
{
  db_old_state_scan_close(scan);
  *scan = OldStateScan{};
  std::string text;
  try {
    text = db_old_state_scan_text(variant.columns, where);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  scan->batch = new (std::nothrow) OldStateRowBatch{};
  if (!scan->batch)
    return -12;
  if (variant.ready) {
    if (int32_t status = variant.ready(instance, scan); status != 0) {
      db_old_state_scan_close(scan);
      return status;
    }
  }
  db_sda_init(instance, &scan->statement);
  db_sda_init(instance, &scan->rowid_statement);
  scan->statement.defines_requested = variant.column_count;
  if (int32_t status = db_sda_prepare_stmt(&scan->statement, text.c_str()); status != 0) {
    db_old_state_scan_close(scan);
    return status;
  }
  if (define_columns(variant, scan) != 0 ||
      db_old_state_scan_take(scan, db_sda_execute_and_fetch(&scan->statement, DB_STATE_BATCH)) !=
          0) {
    return db_old_state_scan_fail(instance, scan, &scan->statement);
  }
  scan->open = true;
  return 0;
}

} // namespace

OldStateScan *db_old_state_scan_record(DB_INSTANCE *instance)
{
  if (!instance->old_state_scan) {
    instance->old_state_scan = new (std::nothrow) OldStateScan;
    db_instance_keep_release(instance, DB_PART_OLD_STATE_SCAN, db_old_state_scan_free);
  }
  return instance->old_state_scan;
}

std::string db_old_state_scan_text(const char *columns, const char *where)
{
  return std::string(columns) + " FROM VLM.states " + (where ? "WHERE" : " ") + " " +
         (where ? where : " ");
}

void db_old_state_scan_close(OldStateScan *scan)
{
  db_sda_free(&scan->statement);
  db_sda_free(&scan->rowid_statement);
  scan->rowid_prepared = false;
  db_oci_LOB_free_descriptors(scan->locators, DB_STATE_BATCH);
  scan->locators = nullptr;
  delete scan->batch;
  scan->batch = nullptr;
  scan->overflow = std::vector<unsigned char>();
  scan->open = false;
}

int32_t db_old_state_scan_take(OldStateScan *scan, int32_t status)
{
  if (status == 1403)
    scan->end_of_data = true;
  else if (status != 0)
    return status;
  scan->rows_left = scan->statement.rows_processed - scan->rows_fetched;
  scan->rows_fetched = scan->statement.rows_processed;
  scan->next_row = 0;
  return 0;
}

int32_t db_old_state_scan_row(OldStateScan *scan, VL_STATEINFO *state)
{
  const int32_t row = scan->next_row++;
  --scan->rows_left;
  db_fill_state_record(scan->batch->states, row, 0, state);
  state->lineage_length = scan->batch->lineage_lengths[row];
  return row;
}

bool db_old_state_lineage_size_possible(int64_t total, int32_t count)
{
  return count >= 0 && total <= (int64_t{count} + 1) * VLS_VARLONG_MAX_SIZE;
}

int32_t db_old_state_scan_hand_out(DB_INSTANCE *instance, const char *variant,
                                   const unsigned char *lineage, int32_t available,
                                   VL_STATEINFO *state)
{
  if (!lineage && state->lineage_length == 0) {
    state->lineage = nullptr;
    return 0;
  }
  if (lineage && db_lineage_block_fits(lineage, available, state->lineage_length)) {
    state->lineage = const_cast<unsigned char *>(lineage);
    return 0;
  }
  VLS_print_vlmerr(instance->log, 0,
                   "%s::The lineage of state %d does not hold its %d state ids in %d bytes.\n",
                   variant, state->id, state->lineage_length, available);
  VL_ERROR error{};
  error.vlm_error = -51;
  std::snprintf(error.err_msg1, sizeof error.err_msg1,
                "The lineage of state %d does not hold its %d state ids", state->id,
                state->lineage_length);
  db_instance_set_xerr(instance, error);
  return -51;
}

int32_t db_old_state_scan_step(DB_INSTANCE *instance, const OldStateVariant &variant, int32_t step,
                               const char *where, VL_STATEINFO *state)
{
  OldStateScan *scan = db_old_state_scan_record(instance);
  if (!scan)
    return -12;
  if (step == DB_SCAN_CLOSE) {
    db_old_state_scan_close(scan);
    return 0;
  }
  if (step == DB_SCAN_OPEN) {
    if (int32_t status = open_scan(instance, variant, scan, where); status != 0)
      return status;
  } else if (!scan->open) {
    return -14;
  }
  if (scan->rows_left == 0 && !scan->end_of_data &&
      db_old_state_scan_take(scan, db_sda_fetch(&scan->statement, DB_STATE_BATCH)) != 0) {
    return db_old_state_scan_fail(instance, scan, &scan->statement);
  }
  if (scan->rows_left == 0) {
    db_old_state_scan_close(scan);
    return DB_SCAN_END;
  }
  const int32_t row = db_old_state_scan_row(scan, state);
  if (scan->batch->lineage_null[row] == -1)
    return db_old_state_scan_hand_out(instance, variant.name, nullptr, 0, state);
  return variant.lineage(instance, scan, row, state);
}

int32_t db_old_state_scan_fail(DB_INSTANCE *instance, OldStateScan *scan, DB_SDA *statement)
{
  dberr(instance, db_sda_oci_error(statement));
  db_old_state_scan_close(scan);
  return -51;
}

int32_t db_old_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                          int32_t per_state_table, VL_STATEINFO *state)
{
  if (per_state_table)
    return S_state_scan(instance, step, where, 1, 1, state);
  if (step != DB_SCAN_OPEN)
    return long_raw_variant ? S_old_state_scan(instance, step, where, state)
                            : S_old_state_scan81(instance, step, where, state);
  long_raw_variant = true;
  const int32_t status = S_old_state_scan(instance, step, where, state);
  if (status == 0 || status == DB_SCAN_END)
    return status;
  const int32_t blob_status = S_old_state_scan81(instance, step, where, state);
  if (blob_status == 0 || blob_status == DB_SCAN_END)
    long_raw_variant = false;
  return blob_status;
}

void db_old_state_scan_free(DB_INSTANCE *instance)
{
  if (!instance->old_state_scan)
    return;
  db_old_state_scan_close(instance->old_state_scan);
  delete instance->old_state_scan;
  instance->old_state_scan = nullptr;
}
