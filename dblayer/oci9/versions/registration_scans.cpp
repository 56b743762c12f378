// Scans of VLM.TABLE_REGISTRY: all rows, the rows of a list of ids, and the
// rows of the ids set in a bit set, fetched a batch at a time.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/cache/held_cursor.h"
#include "core/catalog/bitmap_count.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/registration_scan.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kSelectList =
    "SELECT registration_id,table_name,owner,rowid_column,       description,object_flags,"
    "registration_date,       config_keyword,minimum_id,imv_view_name FROM   VLM.table_registry ";
constexpr int32_t kColumns = 10;

// The held statement of short id lists: its own batch and bind values.
struct HeldListBuffer {
  RegistryBatch<DB_REGISTRY_HELD_BATCH> rows;
  int32_t ids[DB_REGISTRY_HELD_IDS];
};

std::string scan_sql(int32_t positions)
{
  std::string sql = kSelectList;
  if (positions > 0) {
    sql += "WHERE  registration_id IN (";
    for (int32_t i = 0; i < positions; ++i)
      sql += ":" + std::to_string(i) + (i + 1 < positions ? "," : "");
    sql += ") ";
  }
  return sql + "ORDER BY registration_id";
}

// 1403 marks the end of the rows; 0 the rows came.
bool fetch_succeeded(RegistrationScan *scan, int32_t status)
{
  if (status == 1403) {
    scan->end = 1;
    return true;
  }
  return status == 0;
}

void close_scan(RegistrationScan *scan)
{
  if (scan->own_statement)
    db_sda_free(&scan->statement);
  scan->own_statement = 0;
  std::free(scan->rows);
  scan->rows = nullptr;
  scan->open = 0;
}

// A failed statement of the scan: the error recorded, the scan ended.
int32_t fail(DB_INSTANCE *instance, RegistrationScan *scan, DB_SDA *statement)
{
  dberr(instance, db_sda_oci_error(statement));
  close_scan(scan);
  return -51;
}

int32_t hand_out(DB_INSTANCE *instance, RegistrationScan *scan, VL_REGINFO *registration)
{
  if (!scan || !scan->open)
    return -14;
  if (scan->available == 0 && !scan->end && scan->own_statement) {
    std::memset(scan->rows, 0, sizeof *scan->rows);
    if (!fetch_succeeded(scan, db_sda_fetch(&scan->statement, DB_REGISTRY_BATCH)))
      return fail(instance, scan, &scan->statement);
    scan->available = static_cast<int16_t>(scan->statement.rows_processed - scan->fetched);
    scan->fetched = scan->statement.rows_processed;
    scan->next = 0;
  }
  if (scan->available == 0) {
    close_scan(scan);
    return -4;
  }
  db_registry_rows_fill(*scan->rows, scan->next, registration);
  ++scan->next;
  --scan->available;
  return 0;
}

// A list of up to 30 ids through the held statement, whose rows all come
// with the first fetch and are copied into the scan's buffer.
int32_t start_held_list(DB_INSTANCE *instance, RegistrationScan *scan, int32_t id_count,
                        const int32_t *ids)
{
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_REGISTRATION_SCAN];
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, scan_sql(DB_REGISTRY_HELD_IDS).c_str(),
                              DB_REGISTRY_HELD_IDS, kColumns, sizeof(HeldListBuffer), &prepared);
      status != 0) {
    close_scan(scan);
    return status;
  }
  auto *buffer = static_cast<HeldListBuffer *>(slot->buffer);
  if (prepared) {
    int32_t status = db_registry_rows_define(&slot->statement, &buffer->rows);
    for (int32_t i = 0; i < DB_REGISTRY_HELD_IDS && status == 0; ++i) {
      status = db_sda_bind_by_pos(&slot->statement, i + 1, &buffer->ids[i], sizeof(int32_t),
                                  SQLT_INT, nullptr, nullptr);
    }
    if (status != 0) {
      close_scan(scan);
      return db_held_cursor_fail(instance, slot);
    }
  }
  // Unused positions hold 0, which no registration has.
  std::fill(std::begin(buffer->ids), std::end(buffer->ids), 0);
  std::copy(ids, ids + id_count, buffer->ids);
  std::memset(&buffer->rows, 0, sizeof buffer->rows);
  scan->own_statement = 0;
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, DB_REGISTRY_HELD_BATCH);
  if (status != 0 && status != 1403) {
    close_scan(scan);
    return db_held_cursor_fail(instance, slot);
  }
  // At most 30 rows: the first fetch brought them all.
  scan->end = 1;
  scan->available = static_cast<int16_t>(slot->statement.rows_processed);
  scan->fetched = scan->available;
  scan->next = 0;
  if (scan->available > 0) {
    db_registry_rows_copy(buffer->rows, scan->rows, scan->available);
    scan->open = 1;
  } else {
    close_scan(scan);
  }
  db_held_cursor_done(instance, slot, false);
  return scan->open ? 0 : -4;
}

// All rows, or a list of more than 30 ids, through a statement of the scan.
int32_t start_own(DB_INSTANCE *instance, RegistrationScan *scan, int32_t id_count,
                  const int32_t *ids)
{
  DB_SDA *sda = &scan->statement;
  db_sda_init(instance, sda);
  sda->defines_requested = kColumns;
  sda->binds_requested = id_count;
  if (int32_t status = db_sda_prepare_stmt(sda, scan_sql(id_count).c_str()); status != 0) {
    db_sda_free(sda);
    close_scan(scan);
    return status;
  }
  scan->own_statement = 1;
  // The values are read at the execute.
  std::vector<int32_t> values(ids, ids + id_count);
  int32_t status = db_registry_rows_define(sda, scan->rows);
  for (int32_t i = 0; i < id_count && status == 0; ++i) {
    status = db_sda_bind_by_pos(sda, i + 1, &values[static_cast<size_t>(i)], sizeof(int32_t),
                                SQLT_INT, nullptr, nullptr);
  }
  if (status != 0 || !fetch_succeeded(scan, db_sda_execute_and_fetch(sda, DB_REGISTRY_BATCH)))
    return fail(instance, scan, sda);
  scan->available = static_cast<int16_t>(sda->rows_processed);
  scan->fetched = sda->rows_processed;
  scan->next = 0;
  scan->open = 1;
  return 0;
}

int32_t start_scan(DB_INSTANCE *instance, int32_t id_count, const int32_t *ids)
{
  RegistrationScan *scan = db_registration_scan_record(instance);
  if (!scan)
    return -12;
  if (scan->open)
    close_scan(scan);
  scan->rows = static_cast<RegistryRows *>(std::calloc(1, sizeof(RegistryRows)));
  if (!scan->rows)
    return -12;
  scan->end = 0;
  scan->fetched = 0;
  if (id_count > 0 && id_count <= DB_REGISTRY_HELD_IDS)
    return start_held_list(instance, scan, id_count, ids);
  return start_own(instance, scan, id_count, ids);
}

// The next batch of at most 150 ids of the bit set, from the scan's
// position on.
std::vector<int32_t> next_bitmap_batch(RegistrationScan *scan, const VLS_Bitmap *bitmap)
{
  std::vector<int32_t> ids;
  while (static_cast<int32_t>(ids.size()) < DB_REGISTRY_BITMAP_BATCH) {
    const int32_t bit = VLS_Bitmap_Scan(bitmap, scan->bitmap_position, 1);
    if (bit < 0) {
      scan->bitmap_position = VLS_Bitmap_MaxBits(bitmap);
      break;
    }
    ids.push_back(bit + 1);
    scan->bitmap_position = bit + 1;
  }
  return ids;
}

} // namespace

RegistrationScan *db_registration_scan_record(DB_INSTANCE *instance)
{
  if (!instance->registration_scan) {
    instance->registration_scan =
        static_cast<RegistrationScan *>(std::calloc(1, sizeof(RegistrationScan)));
    db_instance_keep_release(instance, DB_PART_REGISTRATION_SCAN, db_registration_scan_free);
  }
  return instance->registration_scan;
}

void db_registration_scan_free(DB_INSTANCE *instance)
{
  if (RegistrationScan *scan = instance->registration_scan) {
    close_scan(scan);
    db_registration_modified_scan_free(instance, scan->modified);
    std::free(scan);
    instance->registration_scan = nullptr;
  }
}

extern "C" {

VL_ERROR_CODE S_registration_scan(DB_INSTANCE *instance, int32_t start, int32_t id_count,
                                  const int32_t *ids, VL_REGINFO *registration)
{
  if (!instance || !registration || (start && (id_count < 0 || (id_count > 0 && !ids))))
    return -66;
  if (start) {
    if (int32_t status = start_scan(instance, id_count, ids); status != 0)
      return status;
  }
  return hand_out(instance, instance->registration_scan, registration);
}

VL_ERROR_CODE DB_registration_scan(DB_INSTANCE *instance, int32_t start, VL_REGINFO *registration)
{
  return S_registration_scan(instance, start, 0, nullptr, registration);
}

VL_ERROR_CODE db_registration_scan_by_bitmap(DB_INSTANCE *instance, int32_t start,
                                             const VLS_Bitmap *bitmap, VL_REGINFO *registration)
{
  if (!bitmap)
    return DB_registration_scan(instance, start, registration);
  if (!instance || !registration)
    return -66;
  if (start) {
    RegistrationScan *scan = db_registration_scan_record(instance);
    if (!scan)
      return -12;
    scan->bitmap_ids = db_bitmap_count_set(bitmap);
    if (scan->bitmap_ids == 0)
      return -4;
    scan->batches = (scan->bitmap_ids + DB_REGISTRY_BITMAP_BATCH - 1) / DB_REGISTRY_BITMAP_BATCH;
    scan->rows_returned = 0;
    scan->batches_started = 0;
    scan->bitmap_position = 0;
    scan->last_status = -4;
  }
  RegistrationScan *scan = instance->registration_scan;
  if (!scan)
    return -14;
  if (scan->last_status == 0) {
    const int32_t status = S_registration_scan(instance, 0, 0, nullptr, registration);
    if (status == 0) {
      ++scan->rows_returned;
      return 0;
    }
    scan->last_status = status;
  }
  if (scan->last_status != -4)
    return scan->last_status;
  while (scan->batches_started < scan->batches) {
    const std::vector<int32_t> ids = next_bitmap_batch(scan, bitmap);
    if (ids.empty())
      break;
    ++scan->batches_started;
    const int32_t status = S_registration_scan(instance, 1, static_cast<int32_t>(ids.size()),
                                               ids.data(), registration);
    scan->last_status = status;
    if (status == 0) {
      ++scan->rows_returned;
      return 0;
    }
    if (status != -4)
      return status;
  }
  scan->batches_started = scan->batches;
  scan->last_status = -4;
  return -4;
}

} // extern "C"
