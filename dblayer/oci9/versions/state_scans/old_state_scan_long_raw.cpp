// The older layout with each state's lineage in a LONG RAW column: the
// first 256 bytes come with the row, a longer lineage is read again whole
// by the row's ROWID.
#include <climits>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/state_scans/old_state_scan.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_compressed_feature.h"

namespace
{

constexpr const char *kVariant = "S_old_state_scan";
constexpr const char *kColumns =
    "SELECT state_id,owner,creation_time,closing_time,       lineage_length,lineage,ROWID";
constexpr uint16_t kTruncated = 1406;

int32_t fail(DB_INSTANCE *instance, OldStateScan *scan, DB_SDA *statement)
{
  dberr(instance, db_sda_oci_error(statement));
  db_old_state_scan_close(scan);
  return -51;
}

int32_t define_columns(OldStateScan *scan)
{
  OldStateRowBatch *b = scan->batch;
  DB_SDA *statement = &scan->statement;
  int32_t status = db_define_state_columns(statement, &b->states);
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 5, b->lineage_lengths, sizeof(int32_t), SQLT_INT,
                                  nullptr, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 6, b->slots, DB_LINEAGE_SLOT_SIZE, SQLT_LBI,
                                  b->lineage_null, b->slot_lengths, b->return_codes);
  }
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 7, b->rowids, DB_ROWID_CHARS, SQLT_CHR, nullptr,
                                  nullptr, nullptr);
  }
  return status;
}

int32_t open_scan(DB_INSTANCE *instance, OldStateScan *scan, const char *where)
{
  db_old_state_scan_close(scan);
  *scan = OldStateScan{};
  std::string text;
  try {
    text = db_old_state_scan_text(kColumns, where);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  scan->batch = new (std::nothrow) OldStateRowBatch{};
  if (!scan->batch)
    return -12;
  db_sda_init(instance, &scan->statement);
  db_sda_init(instance, &scan->rowid_statement);
  scan->statement.defines_requested = 7;
  if (int32_t status = db_sda_prepare_stmt(&scan->statement, text.c_str()); status != 0) {
    db_old_state_scan_close(scan);
    return status;
  }
  if (define_columns(scan) != 0)
    return fail(instance, scan, &scan->statement);
  const int32_t status =
      db_old_state_scan_take(scan, db_sda_execute_and_fetch(&scan->statement, DB_STATE_BATCH));
  if (status != 0)
    return fail(instance, scan, &scan->statement);
  scan->open = true;
  return 0;
}

int32_t prepare_rowid_statement(OldStateScan *scan)
{
  DB_SDA *statement = &scan->rowid_statement;
  statement->binds_requested = 1;
  statement->defines_requested = 1;
  if (int32_t status =
          db_sda_prepare_stmt(statement, "SELECT lineage FROM VLM.states WHERE ROWID = :row_id");
      status != 0) {
    return status;
  }
  scan->rowid_prepared = true;
  return db_sda_bind_by_name(statement, ":row_id", scan->rowid_bind, DB_ROWID_CHARS, SQLT_CHR,
                             nullptr, nullptr);
}

// The whole lineage of the row, read by its ROWID into the overflow buffer.
int32_t read_again(DB_INSTANCE *instance, OldStateScan *scan, int32_t row, VL_STATEINFO *state)
{
  const unsigned char *slot = scan->batch->slots[row];
  int32_t length = 0;
  const unsigned char *ids = VLS_decode_varLONG(slot, &length);
  const int64_t total = static_cast<int64_t>(length) + (ids - slot);
  if (length < 0 || !db_old_state_lineage_size_possible(total, state->lineage_length))
    return db_old_state_scan_hand_out(instance, kVariant, slot, DB_LINEAGE_SLOT_SIZE, state);
  if (!scan->rowid_prepared) {
    if (int32_t status = prepare_rowid_statement(scan); status != 0) {
      if (scan->rowid_prepared)
        return fail(instance, scan, &scan->rowid_statement);
      db_old_state_scan_close(scan);
      return status;
    }
  }
  try {
    if (scan->overflow.size() < static_cast<size_t>(total))
      scan->overflow.resize(static_cast<size_t>(total));
  } catch (const std::bad_alloc &) {
    db_old_state_scan_close(scan);
    return -12;
  }
  DB_SDA *statement = &scan->rowid_statement;
  std::memcpy(scan->rowid_bind, scan->batch->rowids[row], DB_ROWID_CHARS);
  if (db_sda_define_by_pos(statement, 1, scan->overflow.data(), static_cast<int32_t>(total),
                           SQLT_LBI, nullptr, nullptr, nullptr) != 0 ||
      db_sda_execute_and_fetch(statement, 1) != 0) {
    return fail(instance, scan, statement);
  }
  return db_old_state_scan_hand_out(instance, kVariant, scan->overflow.data(),
                                    static_cast<int32_t>(total), state);
}

} // namespace

int32_t S_old_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                         VL_STATEINFO *state)
{
  OldStateScan *scan = db_old_state_scan_record(instance);
  if (!scan)
    return -12;
  if (step == DB_SCAN_CLOSE) {
    db_old_state_scan_close(scan);
    return 0;
  }
  if (step == DB_SCAN_OPEN) {
    if (int32_t status = open_scan(instance, scan, where); status != 0)
      return status;
  } else if (!scan->open) {
    return -14;
  }
  if (scan->rows_left == 0 && !scan->end_of_data &&
      db_old_state_scan_take(scan, db_sda_fetch(&scan->statement, DB_STATE_BATCH)) != 0) {
    return fail(instance, scan, &scan->statement);
  }
  if (scan->rows_left == 0) {
    db_old_state_scan_close(scan);
    return DB_SCAN_END;
  }
  const int32_t row = db_old_state_scan_row(scan, state);
  const OldStateRowBatch &b = *scan->batch;
  if (b.lineage_null[row] == -1)
    return db_old_state_scan_hand_out(instance, kVariant, nullptr, 0, state);
  if (b.return_codes[row] == kTruncated)
    return read_again(instance, scan, row, state);
  return db_old_state_scan_hand_out(instance, kVariant, b.slots[row], b.slot_lengths[row], state);
}
