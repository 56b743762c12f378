// The scans of the four lock tables: a query per open scan whose rows come
// 100 at a time into column arrays and are handed out one by one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "runtime/locks/lock_codes.h"
#include "runtime/locks/lock_filter.h"
#include "runtime/locks/lock_scan.h"
#include "vlm_dblocks.h"

namespace
{

// The select list of a kind: its id columns, then autolock (when the table
// has it), lock_type and the envelope (layers).
struct ScanKind {
  const char *query; // owner, then "WHERE" and the filter, or two blanks
  int32_t ids;
  bool autolock;
  bool envelope;
  bool binds_state;
};

constexpr ScanKind kLayerScan = {
    "SELECT vlm_id,layer_id,autolock,lock_type,minx,miny,maxx,maxy FROM   %s.layer_locks %s %s", 2,
    true, true, false};
constexpr ScanKind kStateScan = {
    "SELECT vlm_id,state_id,autolock,lock_type FROM   %s.state_locks %s %s", 2, true, false, true};
constexpr ScanKind kTableScan = {
    "SELECT vlm_id,registration_id,lock_type FROM   %s.table_locks %s %s", 2, false, false, false};
constexpr ScanKind kObjectScan = {"SELECT vlm_id,object_id,object_type,application_id,autolock,"
                                  "lock_type FROM   %s.object_locks %s %s",
                                  4, true, false, false};

// Fills the caller's record from a row of the batch.
using Fill = void (*)(const DBS_LOCK_SCAN &scan, int32_t row, void *out);

std::string format_query(const ScanKind &kind, const char *filter)
{
  const char *where = filter ? "WHERE" : " ";
  const char *condition = filter ? filter : " ";
  const int length = std::snprintf(nullptr, 0, kind.query, "VLM", where, condition);
  std::string sql(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(sql.data(), sql.size(), kind.query, "VLM", where, condition);
  sql.resize(static_cast<std::size_t>(length));
  return sql;
}

int32_t define_columns(const ScanKind &kind, DBS_LOCK_SCAN *scan)
{
  DB_SDA *sda = &scan->statement;
  int32_t position = 0;
  int32_t status = 0;
  for (int32_t i = 0; i < kind.ids && status == 0; ++i) {
    status = db_sda_define_by_pos(sda, ++position, scan->ids[i], sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, nullptr);
  }
  if (status == 0 && kind.autolock) {
    status = db_sda_define_by_pos(sda, ++position, scan->autolock, DB_LOCK_SCAN_TEXT_BYTES,
                                  SQLT_STR, nullptr, nullptr, nullptr);
  }
  if (status == 0) {
    status = db_sda_define_by_pos(sda, ++position, scan->lock_type, DB_LOCK_SCAN_TEXT_BYTES,
                                  SQLT_STR, nullptr, nullptr, nullptr);
  }
  for (int32_t i = 0; kind.envelope && i < 4 && status == 0; ++i) {
    status = db_sda_define_by_pos(sda, ++position, scan->envelope[i], DB_LOCK_SCAN_VARNUM_BYTES,
                                  SQLT_VNU, scan->envelope_indicators, nullptr, nullptr);
  }
  return status;
}

int32_t column_count(const ScanKind &kind)
{
  return kind.ids + (kind.autolock ? 1 : 0) + 1 + (kind.envelope ? 4 : 0);
}

void release(DBS_LOCK_SCAN **slot)
{
  db_sda_free(&(*slot)->statement);
  std::free(*slot);
  *slot = nullptr;
}

// A define, bind or fetch failed: the error is recorded and the scan goes.
int32_t fail(DB_INSTANCE *instance, DBS_LOCK_SCAN **slot)
{
  dberr(instance, db_sda_oci_error(&(*slot)->statement));
  release(slot);
  return -51;
}

int32_t deliver(DBS_LOCK_SCAN **slot, Fill fill, void *out)
{
  DBS_LOCK_SCAN *scan = *slot;
  if (scan->rows_left <= 0) {
    release(slot);
    return -4;
  }
  fill(*scan, scan->next_row, out);
  ++scan->next_row;
  --scan->rows_left;
  return 0;
}

// 1403 marks the end (the rows that came are still delivered); anything but
// 0 or a cut value (1406) is a failure.
bool judge(DBS_LOCK_SCAN *scan, int32_t status)
{
  if (status == 1403) {
    scan->end = 1;
    return true;
  }
  return status == 0 || status == 1406;
}

int32_t open_scan(DB_INSTANCE *instance, const ScanKind &kind, const char *filter, int32_t state_id,
                  DBS_LOCK_SCAN **slot, Fill fill, void *out)
{
  if (filter && !db_lock_filter_is_plain(filter))
    return -66;
  if (*slot)
    release(slot);
  auto *scan = static_cast<DBS_LOCK_SCAN *>(std::calloc(1, sizeof(DBS_LOCK_SCAN)));
  if (!scan)
    return -12;
  *slot = scan;
  DB_SDA *sda = &scan->statement;
  db_sda_init(instance, sda);
  sda->defines_requested = column_count(kind);
  if (kind.binds_state)
    sda->binds_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(sda, format_query(kind, filter).c_str()); status != 0) {
    release(slot);
    return status;
  }
  if (define_columns(kind, scan) != 0)
    return fail(instance, slot);
  if (kind.binds_state && filter) {
    scan->state_id = state_id;
    if (db_sda_bind_by_name(sda, ":state_id", &scan->state_id, sizeof(int32_t), SQLT_INT, nullptr,
                            nullptr) != 0) {
      return fail(instance, slot);
    }
  }
  if (!judge(scan, db_sda_execute_and_fetch(sda, DB_LOCK_SCAN_BATCH)))
    return fail(instance, slot);
  scan->next_row = 0;
  scan->rows_left = scan->rows_fetched = sda->rows_processed;
  scan->open = 1;
  return deliver(slot, fill, out);
}

int32_t next_row(DB_INSTANCE *instance, DBS_LOCK_SCAN **slot, Fill fill, void *out)
{
  DBS_LOCK_SCAN *scan = *slot;
  if (!scan || !scan->open)
    return -14;
  if (scan->rows_left > 0 || scan->end)
    return deliver(slot, fill, out);
  std::memset(scan->ids, 0, sizeof scan->ids);
  std::memset(scan->autolock, 0, sizeof scan->autolock);
  std::memset(scan->lock_type, 0, sizeof scan->lock_type);
  std::memset(scan->envelope, 0, sizeof scan->envelope);
  std::memset(scan->envelope_indicators, 0, sizeof scan->envelope_indicators);
  if (!judge(scan, db_sda_fetch(&scan->statement, DB_LOCK_SCAN_BATCH)))
    return fail(instance, slot);
  scan->next_row = 0;
  scan->rows_left = scan->statement.rows_processed - scan->rows_fetched;
  scan->rows_fetched = scan->statement.rows_processed;
  return deliver(slot, fill, out);
}

int32_t run_scan(DB_INSTANCE *instance, const ScanKind &kind, int32_t mode, const char *filter,
                 int32_t state_id, DBS_LOCK_SCAN **slot, Fill fill, void *out)
{
  if (!slot || ((mode == 1 || mode == 2) && !out))
    return -66;
  switch (mode) {
  case 1:
    return open_scan(instance, kind, filter, state_id, slot, fill, out);
  case 2:
    return next_row(instance, slot, fill, out);
  case 3:
    if (*slot)
      release(slot);
    return 0;
  default:
    return -66;
  }
}

void fill_layer(const DBS_LOCK_SCAN &scan, int32_t row, void *out)
{
  auto *lock = static_cast<layer_lock_t *>(out);
  *lock = layer_lock_t{};
  lock->vlm_id = scan.ids[0][row];
  lock->layer_id = scan.ids[1][row];
  const bool has_envelope = scan.envelope_indicators[row] == 0;
  lock->lock_type = db_layer_lock_code(scan.autolock[row], scan.lock_type[row], has_envelope);
  if (has_envelope) {
    db_varnumber_to_int64(scan.envelope[0][row], &lock->minx);
    db_varnumber_to_int64(scan.envelope[1][row], &lock->miny);
    db_varnumber_to_int64(scan.envelope[2][row], &lock->maxx);
    db_varnumber_to_int64(scan.envelope[3][row], &lock->maxy);
  } else {
    lock->minx = lock->miny = 2147483647;
    lock->maxx = lock->maxy = 0;
  }
}

void fill_state(const DBS_LOCK_SCAN &scan, int32_t row, void *out)
{
  auto *lock = static_cast<state_lock_t *>(out);
  *lock = state_lock_t{};
  lock->vlm_id = scan.ids[0][row];
  lock->state_id = scan.ids[1][row];
  lock->lock_type = db_state_lock_code(scan.autolock[row], scan.lock_type[row]);
}

void fill_table(const DBS_LOCK_SCAN &scan, int32_t row, void *out)
{
  auto *lock = static_cast<table_lock_t *>(out);
  *lock = table_lock_t{};
  lock->vlm_id = scan.ids[0][row];
  lock->registration_id = scan.ids[1][row];
  lock->lock_type = db_table_lock_code(scan.lock_type[row]);
}

void fill_object(const DBS_LOCK_SCAN &scan, int32_t row, void *out)
{
  auto *lock = static_cast<object_lock_t *>(out);
  *lock = object_lock_t{};
  lock->vlm_id = scan.ids[0][row];
  lock->object_id = scan.ids[1][row];
  lock->object_type = scan.ids[2][row];
  lock->application_id = scan.ids[3][row];
  lock->lock_type = db_object_lock_code(scan.autolock[row], scan.lock_type[row]);
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_layer_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                  layer_lock_t *row, DBS_LOCK_SCAN **scan)
{
  return run_scan(instance, kLayerScan, mode, filter, 0, scan, fill_layer, row);
}

VL_ERROR_CODE DBS_state_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                  int32_t state_id, state_lock_t *row, DBS_LOCK_SCAN **scan)
{
  return run_scan(instance, kStateScan, mode, filter, state_id, scan, fill_state, row);
}

VL_ERROR_CODE DBS_table_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                  table_lock_t *row, DBS_LOCK_SCAN **scan)
{
  return run_scan(instance, kTableScan, mode, filter, 0, scan, fill_table, row);
}

VL_ERROR_CODE DBS_object_lock_scan(DB_INSTANCE *instance, int32_t mode, const char *filter,
                                   object_lock_t *row, DBS_LOCK_SCAN **scan)
{
  return run_scan(instance, kObjectScan, mode, filter, 0, scan, fill_object, row);
}

} // extern "C"
