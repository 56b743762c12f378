// Lists of registrations read by the connection's registry scans into one
// block the caller frees.
#include <cstdint>
#include <cstring>

#include "core/catalog/bitmap_count.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_dbtable_info.h"
#include "vlm_dbversions.h"
#include "vlm_files.h"
#include "vlm_smserver.h"

namespace
{

constexpr int32_t kRecord = sizeof(VL_REGINFO);

// Room for `records` records and one more; null when it cannot be had.
VL_REGINFO *allocate(int32_t records)
{
  const int64_t bytes = (int64_t{records} + 1) * kRecord;
  if (bytes > INT32_MAX)
    return nullptr;
  return static_cast<VL_REGINFO *>(VLS_buffer_alloc(static_cast<int32_t>(bytes)));
}

void release(VL_REGINFO *list, int32_t records)
{
  VLS_buffer_free(list, (records + 1) * kRecord);
}

// Runs a scan from its start to its end, keeping the rows `keep` accepts
// until `capacity` are kept; hands out a block of exactly the kept records
// and one more, or null for none.
template <typename Scan, typename Keep>
int32_t collect(int32_t capacity, Scan scan, Keep keep, VL_REGINFO **list, int32_t *count)
{
  if (capacity <= 0)
    return 0;
  VL_REGINFO *records = allocate(capacity);
  if (!records)
    return -12;
  int32_t kept = 0;
  VL_REGINFO row{};
  int32_t status = scan(1, &row);
  for (; status == 0; status = scan(0, &row)) {
    if (kept < capacity && keep(row))
      records[kept++] = row;
  }
  if (status != -4 || kept == 0) {
    release(records, capacity);
    return status == -4 ? 0 : status;
  }
  if (kept < capacity) {
    VL_REGINFO *fitted = allocate(kept);
    if (!fitted) {
      release(records, capacity);
      return -12;
    }
    std::memcpy(fitted, records, static_cast<size_t>(kept) * kRecord);
    release(records, capacity);
    records = fitted;
  }
  *list = records;
  *count = kept;
  return 0;
}

int32_t registry_rows(SM_SERVER *server, int32_t *rows)
{
  uint32_t count = 0;
  if (VL_ERROR_CODE status =
          DBS_table_get_row_count(server->instance, "VLM.TABLE_REGISTRY", &count);
      status != 0) {
    return status;
  }
  *rows = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
  return 0;
}

bool keep_all(const VL_REGINFO &)
{
  return true;
}

// Checks the arguments, empties the outputs and counts the registry's rows
// (or the bit set's bits) as the room the list may need.
int32_t prepare(SM_SERVER *server, const VLS_Bitmap *bitmap, VL_REGINFO **list, int32_t *count,
                int32_t *capacity)
{
  if (!server || !list || !count)
    return -66;
  *list = nullptr;
  *count = 0;
  *capacity = 0;
  if (bitmap) {
    *capacity = db_bitmap_count_set(bitmap);
    return 0;
  }
  return registry_rows(server, capacity);
}

} // namespace

extern "C" {

VL_ERROR_CODE SM_registration_get_list(SM_SERVER *server, const VLS_Bitmap *bitmap,
                                       VL_REGINFO **list, int32_t *count)
{
  int32_t capacity = 0;
  if (VL_ERROR_CODE status = prepare(server, bitmap, list, count, &capacity); status != 0)
    return status;
  DB_INSTANCE *instance = server->instance;
  return collect(
      capacity,
      [&](int32_t start, VL_REGINFO *row) {
        return db_registration_scan_by_bitmap(instance, start, bitmap, row);
      },
      keep_all, list, count);
}

VL_ERROR_CODE SM_registration_get_masked_list(SM_SERVER *server, int32_t mask, int32_t all_bits,
                                              VL_REGINFO **list, int32_t *count)
{
  int32_t capacity = 0;
  if (VL_ERROR_CODE status = prepare(server, nullptr, list, count, &capacity); status != 0)
    return status;
  DB_INSTANCE *instance = server->instance;
  return collect(
      capacity,
      [&](int32_t start, VL_REGINFO *row) { return DB_registration_scan(instance, start, row); },
      [&](const VL_REGINFO &row) {
        const int32_t bits = row.flags & mask;
        return all_bits ? bits == mask : bits == 0;
      },
      list, count);
}

VL_ERROR_CODE SM_registration_get_modified_list(SM_SERVER *server, int32_t low_state,
                                                int32_t high_state, int32_t lineage,
                                                VL_REGINFO **list, int32_t *count)
{
  int32_t capacity = 0;
  if (VL_ERROR_CODE status = prepare(server, nullptr, list, count, &capacity); status != 0)
    return status;
  DB_INSTANCE *instance = server->instance;
  return collect(
      capacity,
      [&](int32_t start, VL_REGINFO *row) {
        return db_registration_modified_scan(instance, start, low_state, high_state, lineage, row);
      },
      keep_all, list, count);
}

} // extern "C"
