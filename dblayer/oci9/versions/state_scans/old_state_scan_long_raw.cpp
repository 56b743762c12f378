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

int32_t define_lineage(OldStateScan *scan)
{
  OldStateRowBatch *b = scan->batch;
  DB_SDA *statement = &scan->statement;
  int32_t status = db_sda_define_by_pos(statement, 6, b->slots, DB_LINEAGE_SLOT_SIZE, SQLT_LBI,
                                        b->lineage_null, b->slot_lengths, b->return_codes);
  if (status == 0) {
    status = db_sda_define_by_pos(statement, 7, b->rowids, DB_ROWID_CHARS, SQLT_CHR, nullptr,
                                  nullptr, nullptr);
  }
  return status;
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
        return db_old_state_scan_fail(instance, scan, &scan->rowid_statement);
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
    return db_old_state_scan_fail(instance, scan, statement);
  }
  return db_old_state_scan_hand_out(instance, kVariant, scan->overflow.data(),
                                    static_cast<int32_t>(total), state);
}

// The row's lineage as fetched, or read again when its slot cut it short.
int32_t take_lineage(DB_INSTANCE *instance, OldStateScan *scan, int32_t row, VL_STATEINFO *state)
{
  const OldStateRowBatch &b = *scan->batch;
  if (b.return_codes[row] == kTruncated)
    return read_again(instance, scan, row, state);
  return db_old_state_scan_hand_out(instance, kVariant, b.slots[row], b.slot_lengths[row], state);
}

} // namespace

int32_t S_old_state_scan(DB_INSTANCE *instance, int32_t step, const char *where,
                         VL_STATEINFO *state)
{
  static constexpr OldStateVariant kLongRawVariant{kVariant, kColumns,       7,
                                                   nullptr,  define_lineage, take_lineage};
  return db_old_state_scan_step(instance, kLongRawVariant, step, where, state);
}
