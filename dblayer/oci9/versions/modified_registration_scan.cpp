// The scan of the registrations whose tables were modified in a range of
// states of one lineage. Its statement and batch stay in a held cursor
// from scan to scan.
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "versions/registry_rows.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kModifiedSql =
    "SELECT r.registration_id,r.table_name,r.owner,r.rowid_column,r.description,r.object_flags,"
    "r.registration_date,r.config_keyword,r.minimum_id,r.imv_view_name FROM   "
    "VLM.table_registry r WHERE  r.registration_id IN (SELECT m.registration_id FROM   "
    "VLM.mvtables_modified m WHERE  m.state_id IN (SELECT l.lineage_id FROM   VLM.state_lineages "
    "l WHERE  l.lineage_name = :lineage_name AND l.lineage_id >= :low_state_id AND l.lineage_id "
    "< :high_state_id)) ORDER BY r.registration_id";

// The held cursor's buffer: the batch, the scan's state and the bound
// values.
struct ModifiedScan {
  RegistryRows rows;
  int32_t open;
  int32_t end;
  int32_t available;
  int32_t next;
  int32_t fetched;
  int32_t low_state;
  int32_t high_state;
  int32_t lineage;
};

int32_t bind_and_define(DB_SDA *sda, ModifiedScan *scan)
{
  int32_t status = db_sda_bind_by_name(sda, ":lineage_name", &scan->lineage, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":low_state_id", &scan->low_state, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":high_state_id", &scan->high_state, sizeof(int32_t),
                                 SQLT_INT, nullptr, nullptr);
  }
  return status == 0 ? db_registry_rows_define(sda, &scan->rows) : status;
}

// Applies a fetch's status: 1403 marks the end, 0 rows came; anything else
// records the error, closes the statement and ends the scan.
int32_t take_fetch(DB_INSTANCE *instance, HeldCursor *slot, ModifiedScan *scan, int32_t status)
{
  if (status == 1403)
    scan->end = 1;
  else if (status != 0) {
    scan->open = 0;
    return db_held_cursor_fail(instance, slot);
  }
  scan->available = slot->statement.rows_processed - scan->fetched;
  scan->fetched = slot->statement.rows_processed;
  scan->next = 0;
  return 0;
}

int32_t hand_out(DB_INSTANCE *instance, HeldCursor *slot, VL_REGINFO *registration)
{
  auto *scan = static_cast<ModifiedScan *>(slot->buffer);
  if (!scan || !scan->open)
    return -14;
  if (scan->available == 0 && !scan->end) {
    std::memset(&scan->rows, 0, sizeof scan->rows);
    if (int32_t status =
            take_fetch(instance, slot, scan, db_sda_fetch(&slot->statement, DB_REGISTRY_BATCH));
        status != 0) {
      return status;
    }
  }
  if (scan->end)
    db_cache_check_max_cursors(instance, &slot);
  if (scan->available == 0) {
    scan->open = 0;
    return -4;
  }
  db_registry_rows_fill(scan->rows, scan->next, registration);
  ++scan->next;
  --scan->available;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE db_registration_modified_scan(DB_INSTANCE *instance, int32_t start,
                                                       int32_t low_state, int32_t high_state,
                                                       int32_t lineage, VL_REGINFO *registration)
{
  if (!instance || !registration)
    return -66;
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_MODIFIED_REGISTRATIONS];
  if (!start)
    return hand_out(instance, slot, registration);
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, kModifiedSql, 3, 10, sizeof(ModifiedScan), &prepared);
      status != 0) {
    if (slot->buffer)
      static_cast<ModifiedScan *>(slot->buffer)->open = 0;
    return status;
  }
  auto *scan = static_cast<ModifiedScan *>(slot->buffer);
  scan->open = 0;
  if (prepared && bind_and_define(&slot->statement, scan) != 0)
    return db_held_cursor_fail(instance, slot);
  std::memset(&scan->rows, 0, sizeof scan->rows);
  scan->low_state = low_state;
  scan->high_state = high_state;
  scan->lineage = lineage;
  scan->end = 0;
  scan->fetched = 0;
  if (int32_t status = take_fetch(instance, slot, scan,
                                  db_sda_execute_and_fetch(&slot->statement, DB_REGISTRY_BATCH));
      status != 0) {
    return status;
  }
  scan->open = 1;
  return hand_out(instance, slot, registration);
}
