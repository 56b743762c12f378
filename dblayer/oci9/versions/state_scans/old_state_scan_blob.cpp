// The older layout with each state's lineage in a BLOB column: the first
// 256 bytes are read through the row's locator, a longer lineage goes on
// in the same read into the overflow buffer.
#include <climits>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "versions/state_scans/old_state_scan.h"
#include "versions/state_scans/state_scans.h"
#include "vlm_compressed_feature.h"

namespace
{

constexpr const char *kVariant = "S_old_state_scan81";
constexpr const char *kColumns =
    "SELECT state_id,owner,creation_time,closing_time,       lineage_length,lineage";
constexpr int32_t kBlob = 6; // the product's column type of a BLOB
constexpr int32_t kMoreData = 99;

int32_t ready_locators(DB_INSTANCE *instance, OldStateScan *scan)
{
  return db_oci_LOB_alloc_descriptors(instance, &scan->locators, DB_STATE_BATCH);
}

int32_t define_lineage(OldStateScan *scan)
{
  OldStateRowBatch *b = scan->batch;
  return db_sda_define_by_pos(&scan->statement, 6, scan->locators, sizeof(OCILobLocator *),
                              SQLT_BLOB, b->lineage_null, nullptr, b->return_codes);
}

// The rest of a lineage longer than its slot, read on behind the slot's
// bytes in the overflow buffer.
int32_t read_rest(DB_INSTANCE *instance, OldStateScan *scan, int32_t row, uint32_t read,
                  VL_STATEINFO *state)
{
  const unsigned char *slot = scan->batch->slots[row];
  int32_t length = 0;
  const unsigned char *ids = VLS_decode_varLONG(slot, &length);
  const int64_t total = static_cast<int64_t>(length) + (ids - slot);
  if (length < 0 || total <= read ||
      !db_old_state_lineage_size_possible(total, state->lineage_length))
    return db_old_state_scan_hand_out(instance, kVariant, slot, static_cast<int32_t>(read), state);
  try {
    if (scan->overflow.size() < static_cast<size_t>(total))
      scan->overflow.resize(static_cast<size_t>(total));
  } catch (const std::bad_alloc &) {
    return -12;
  }
  std::memcpy(scan->overflow.data(), slot, read);
  const auto remaining = static_cast<uint32_t>(total - read);
  uint32_t amount = remaining;
  const int32_t status =
      db_sda_LOB_read(&scan->statement, scan->locators[row], scan->overflow.data() + read,
                      remaining, 1, &amount, kBlob);
  if (status != 0 && status != kMoreData) {
    VLS_print_vlmerr(instance->log, 0, "S_old_state_scan81::OCILobRead error (%d)\n", status);
    dberr(instance, db_sda_oci_error(&scan->statement));
    db_sda_free(&scan->statement);
    scan->open = false;
    return -51;
  }
  if (amount < remaining) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_old_state_scan81::Cannot read (lineage) LOB of (%d) Bytes\n",
                     static_cast<int32_t>(remaining));
    return -51;
  }
  // A value that goes on beyond its stated length is no lineage.
  const int32_t available = status == kMoreData ? 0 : static_cast<int32_t>(total);
  return db_old_state_scan_hand_out(instance, kVariant, scan->overflow.data(), available, state);
}

// The first slot's worth of the row's lineage through its locator; the
// rest in the same read when there is more.
int32_t read_lineage(DB_INSTANCE *instance, OldStateScan *scan, int32_t row, VL_STATEINFO *state)
{
  uint32_t amount = 0;
  unsigned char *slot = scan->batch->slots[row];
  const int32_t status = db_sda_LOB_read(&scan->statement, scan->locators[row], slot,
                                         DB_LINEAGE_SLOT_SIZE, 1, &amount, kBlob);
  if (status == 0)
    return db_old_state_scan_hand_out(instance, kVariant, slot, static_cast<int32_t>(amount),
                                      state);
  if (status == kMoreData)
    return read_rest(instance, scan, row, amount, state);
  db_sda_free(&scan->statement);
  scan->open = false;
  return status;
}

} // namespace

int32_t S_old_state_scan81(DB_INSTANCE *instance, int32_t step, const char *where,
                           VL_STATEINFO *state)
{
  static constexpr OldStateVariant kBlobVariant{kVariant,       kColumns,       6,
                                                ready_locators, define_lineage, read_lineage};
  return db_old_state_scan_step(instance, kBlobVariant, step, where, state);
}
