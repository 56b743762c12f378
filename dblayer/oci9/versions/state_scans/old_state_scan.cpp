#include "versions/state_scans/old_state_scan.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "versions/state_scans/lineage_source.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_compressed_feature.h"

namespace
{

// Set while the LONG RAW variant serves the process's older-layout scans.
std::atomic<bool> long_raw_variant{false};

} // namespace

OldStateScan *db_old_state_scan_record(DB_INSTANCE *instance)
{
  if (!instance->old_state_scan)
    instance->old_state_scan = new (std::nothrow) OldStateScan;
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
