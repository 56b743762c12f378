#include <cstdlib>
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/state_scans/state_scans.h"

namespace
{

constexpr int32_t kBatch = 100;

} // namespace

struct ParentageScan {
  bool open = false;
  bool end_of_data = false;
  int32_t rows_left = 0;
  int32_t next_row = 0;
  int32_t rows_fetched = 0;
  DB_SDA statement{};
  int32_t state_ids[kBatch] = {};
  int32_t parent_ids[kBatch] = {};
};

namespace
{

void close_scan(ParentageScan *scan)
{
  db_sda_free(&scan->statement);
  scan->open = false;
}

int32_t fail(DB_INSTANCE *instance, ParentageScan *scan)
{
  dberr(instance, db_sda_oci_error(&scan->statement));
  close_scan(scan);
  return -51;
}

// Takes the next batch into the scan; 1403 ends the data.
int32_t take_batch(DB_INSTANCE *instance, ParentageScan *scan, int32_t status)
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

int32_t open_scan(DB_INSTANCE *instance, ParentageScan *scan)
{
  close_scan(scan);
  *scan = ParentageScan{};
  db_sda_init(instance, &scan->statement);
  scan->statement.defines_requested = 2;
  if (int32_t status = db_sda_prepare_stmt(
          &scan->statement, "SELECT state_id,parent_state_id FROM VLM.states ORDER BY state_id");
      status != 0) {
    close_scan(scan);
    return status;
  }
  if (db_sda_define_by_pos(&scan->statement, 1, scan->state_ids, sizeof(int32_t), SQLT_INT, nullptr,
                           nullptr, nullptr) != 0 ||
      db_sda_define_by_pos(&scan->statement, 2, scan->parent_ids, sizeof(int32_t), SQLT_INT,
                           nullptr, nullptr, nullptr) != 0) {
    return fail(instance, scan);
  }
  if (int32_t status =
          take_batch(instance, scan, db_sda_execute_and_fetch(&scan->statement, kBatch));
      status != 0) {
    return status;
  }
  scan->open = true;
  return 0;
}

} // namespace

int32_t db_state_parentage_scan(DB_INSTANCE *instance, int32_t step, int32_t *state_id,
                                int32_t *parent_state_id)
{
  if (!instance->parentage_scan) {
    instance->parentage_scan = new (std::nothrow) ParentageScan;
    if (!instance->parentage_scan)
      return -12;
    db_instance_keep_release(instance, DB_PART_PARENTAGE_SCAN, db_state_parentage_scan_free);
  }
  ParentageScan *scan = instance->parentage_scan;
  if (step == DB_SCAN_CLOSE) {
    close_scan(scan);
    return 0;
  }
  if (step == DB_SCAN_OPEN) {
    if (int32_t status = open_scan(instance, scan); status != 0)
      return status;
  } else if (!scan->open) {
    return -14;
  }
  if (scan->rows_left == 0 && !scan->end_of_data) {
    if (int32_t status = take_batch(instance, scan, db_sda_fetch(&scan->statement, kBatch));
        status != 0) {
      return status;
    }
  }
  if (scan->rows_left == 0) {
    close_scan(scan);
    return DB_SCAN_END;
  }
  *state_id = scan->state_ids[scan->next_row];
  *parent_state_id = scan->parent_ids[scan->next_row];
  ++scan->next_row;
  --scan->rows_left;
  return 0;
}

void db_state_parentage_scan_free(DB_INSTANCE *instance)
{
  if (!instance->parentage_scan)
    return;
  close_scan(instance->parentage_scan);
  delete instance->parentage_scan;
  instance->parentage_scan = nullptr;
}
