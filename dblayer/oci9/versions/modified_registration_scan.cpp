// The scan of the registrations whose tables were modified in a range of
// states of one lineage. Its statement and batch stay in the scan's own
// record from scan to scan.
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "runtime/registrations/registry_rows.h"
#include "versions/registration_scan.h"
#include "vlm_dbversions.h"

struct ModifiedRegistrationScan {
  int32_t held; // the statement is prepared and counted as an open cursor
  int32_t hits; // uses since it was prepared
  DB_SDA statement;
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

namespace
{

constexpr const char *kModifiedSql =
    "SELECT r.registration_id,r.table_name,r.owner,r.rowid_column,r.description,r.object_flags,"
    "r.registration_date,r.config_keyword,r.minimum_id,r.imv_view_name FROM   "
    "VLM.table_registry r WHERE  r.registration_id IN (SELECT m.registration_id FROM   "
    "VLM.mvtables_modified m WHERE  m.state_id IN (SELECT l.lineage_id FROM   VLM.state_lineages "
    "l WHERE  l.lineage_name = :lineage_name AND l.lineage_id >= :low_state_id AND l.lineage_id "
    "< :high_state_id)) ORDER BY r.registration_id";

int32_t bind_and_define(DB_SDA *sda, ModifiedRegistrationScan *scan)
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

// Ends the scan after a failure: the error recorded, the statement freed.
int32_t fail(DB_INSTANCE *instance, ModifiedRegistrationScan *scan)
{
  dberr(instance, db_sda_oci_error(&scan->statement));
  if (scan->held)
    --instance->cursor_cache.cursors_used;
  db_sda_free(&scan->statement);
  scan->held = 0;
  scan->hits = 0;
  scan->open = 0;
  return -51;
}

// Applies a fetch's status: 1403 marks the end, 0 rows came.
int32_t take_fetch(DB_INSTANCE *instance, ModifiedRegistrationScan *scan, int32_t status)
{
  if (status == 1403)
    scan->end = 1;
  else if (status != 0)
    return fail(instance, scan);
  scan->available = scan->statement.rows_processed - scan->fetched;
  scan->fetched = scan->statement.rows_processed;
  scan->next = 0;
  return 0;
}

int32_t hand_out(DB_INSTANCE *instance, ModifiedRegistrationScan *scan, VL_REGINFO *registration)
{
  if (!scan || !scan->open)
    return -14;
  if (scan->available == 0 && !scan->end) {
    std::memset(&scan->rows, 0, sizeof scan->rows);
    if (int32_t status =
            take_fetch(instance, scan, db_sda_fetch(&scan->statement, DB_REGISTRY_BATCH));
        status != 0) {
      return status;
    }
  }
  if (scan->end)
    db_cache_check_max_cursors_by_sda(instance, &scan->statement, &scan->hits, &scan->held);
  if (scan->available == 0) {
    scan->open = 0;
    return -4;
  }
  db_registry_rows_fill(scan->rows, scan->next, registration);
  ++scan->next;
  --scan->available;
  return 0;
}

ModifiedRegistrationScan *scan_record(DB_INSTANCE *instance)
{
  RegistrationScan *record = db_registration_scan_record(instance);
  if (!record)
    return nullptr;
  if (!record->modified) {
    record->modified = new (std::nothrow) ModifiedRegistrationScan{};
    if (record->modified)
      db_sda_init(instance, &record->modified->statement);
  }
  return record->modified;
}

} // namespace

void db_registration_modified_scan_free(DB_INSTANCE *instance, ModifiedRegistrationScan *scan)
{
  if (!scan)
    return;
  if (scan->held)
    --instance->cursor_cache.cursors_used;
  db_sda_free(&scan->statement);
  delete scan;
}

extern "C" VL_ERROR_CODE db_registration_modified_scan(DB_INSTANCE *instance, int32_t start,
                                                       int32_t low_state, int32_t high_state,
                                                       int32_t lineage, VL_REGINFO *registration)
{
  if (!instance || !registration)
    return -66;
  if (!start) {
    RegistrationScan *record = instance->registration_scan;
    return hand_out(instance, record ? record->modified : nullptr, registration);
  }
  ModifiedRegistrationScan *scan = scan_record(instance);
  if (!scan)
    return -12;
  scan->open = 0;
  if (!scan->held) {
    db_sda_free(&scan->statement);
    scan->statement.binds_requested = 3;
    scan->statement.defines_requested = 10;
    if (int32_t status = db_sda_prepare_stmt(&scan->statement, kModifiedSql); status != 0) {
      db_sda_free(&scan->statement);
      return status;
    }
    scan->held = 1;
    scan->hits = 0;
    ++instance->cursor_cache.cursors_used;
    if (bind_and_define(&scan->statement, scan) != 0)
      return fail(instance, scan);
  }
  ++scan->hits;
  std::memset(&scan->rows, 0, sizeof scan->rows);
  scan->low_state = low_state;
  scan->high_state = high_state;
  scan->lineage = lineage;
  scan->end = 0;
  scan->fetched = 0;
  if (int32_t status =
          take_fetch(instance, scan, db_sda_execute_and_fetch(&scan->statement, DB_REGISTRY_BATCH));
      status != 0) {
    return status;
  }
  scan->open = 1;
  return hand_out(instance, scan, registration);
}

int32_t db_registration_modified_scan_hits(DB_INSTANCE *instance)
{
  const RegistrationScan *record = instance->registration_scan;
  return record && record->modified ? record->modified->hits : 0;
}
