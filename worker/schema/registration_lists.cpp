// Lists of registrations from the per-process cache, each record with the
// caller's privileges on its table from the connection's registration
// cache; tables the caller may not read are left out.
#include "schema/registration_lists.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "schema/schema_errors.h"
#include "vlm_dbnames.h"
#include "vlm_dbtable_access.h"
#include "vlm_files.h"
#include "vlm_smserver.h"
#include "vlm_smstamps.h"

namespace
{

constexpr int32_t kRecordSize = sizeof(VL_REGINFO);
constexpr int32_t kTrailerMark = 2;
constexpr int32_t kUndetermined = -1;
constexpr VL_ERROR_CODE kNoMemory = -12;

// The record after the last one keeps the block's size for its release.
void write_trailer(VL_REGINFO *list, int32_t count)
{
  list[count].minimum_id = static_cast<uint32_t>((count + 1) * kRecordSize);
  list[count].privileges = kTrailerMark;
}

VL_ERROR_CODE give_up(VL_ERROR_CODE status, VL_REGINFO **list, int32_t *count)
{
  registration_free_list(*count, *list);
  *list = nullptr;
  *count = 0;
  return status;
}

// The caller's privileges on the tables of the records still undetermined.
VL_ERROR_CODE read_privileges(Server_Connection *conn, VL_REGINFO *list, int32_t count)
{
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  for (int32_t i = 0; i < count; ++i) {
    if (list[i].privileges != kUndetermined)
      continue;
    char table[DB_QUALIFIED_NAME_SIZE];
    DB_table_make_name(list[i].owner, list[i].table_name, table);
    int32_t privileges = 0;
    const VL_ERROR_CODE status = DB_table_get_permissions(conn->dbms, user, table, &privileges);
    if (status == 0)
      list[i].privileges = privileges;
    else if (status == -25 || status == -37)
      list[i].privileges = 0;
    else {
      schema_copy_dbms_error(conn);
      return status;
    }
  }
  return 0;
}

// Fills each record's privileges from its cache entry, reading those the
// entry does not hold, and leaves out the records the caller may not see.
VL_ERROR_CODE complete(Registration_Cache *cache, int32_t keep_all, VL_REGINFO **list,
                       int32_t *count)
{
  Server_Connection *conn = cache->conn;
  const bool admin = schema_user_is_admin(conn) != 0;
  if (*count == 0)
    return 0;
  const int32_t n = *count;
  VL_REGINFO *records = *list;
  write_trailer(records, n);
  std::unique_ptr<int32_t[]> stamps(new (std::nothrow) int32_t[n]);
  std::unique_ptr<bool[]> pending(new (std::nothrow) bool[n]);
  if (!stamps || !pending)
    return give_up(kNoMemory, list, count);
  for (int32_t i = 0; i < n; ++i) {
    stamps[i] = static_cast<int32_t>(SM_registration_change_stamp(conn->sm_server));
    Registration_Cache_Entry *entry = registry_entry_find(cache, records[i].reg_id);
    if (!entry) {
      if (VL_ERROR_CODE status = registry_entry_add(cache, records[i].reg_id); status != 0)
        return give_up(status, list, count);
      entry = cache->entries;
    }
    const bool stale = entry->stamp == 0 || entry->stamp != stamps[i];
    pending[i] = stale || !(entry->valid & REGISTRY_PRIVILEGES_VALID);
    if (pending[i]) {
      records[i].privileges = kUndetermined;
      entry->privileges = kUndetermined;
    } else {
      records[i].privileges = entry->privileges;
    }
    if (stale || !(entry->valid & REGISTRY_COLUMNS_VALID)) {
      std::free(entry->columns);
      entry->columns = nullptr;
      entry->column_count = 0;
      entry->valid &= ~REGISTRY_COLUMNS_VALID;
    }
  }
  if (VL_ERROR_CODE status = read_privileges(conn, records, n); status != 0)
    return give_up(status, list, count);
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    Registration_Cache_Entry *entry = registry_entry_find(cache, records[i].reg_id);
    if (pending[i]) {
      entry->stamp = stamps[i];
      entry->privileges = records[i].privileges;
      entry->valid |= REGISTRY_PRIVILEGES_VALID;
    }
    if (entry->privileges != 0 || admin || keep_all) {
      if (kept != i)
        records[kept] = records[i];
      ++kept;
    }
  }
  if (kept == n)
    return 0;
  if (kept == 0)
    return give_up(0, list, count);
  // The block keeps its size in the trailer, now right behind the kept.
  records[kept] = records[n];
  *count = kept;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE registration_get_masked_list(Registration_Cache *cache, int32_t mask,
                                           int32_t all_bits, int32_t checked, VL_REGINFO **list,
                                           int32_t *count)
{
  *list = nullptr;
  *count = 0;
  VL_ERROR_CODE status =
      SM_registration_get_masked_list(cache->conn->sm_server, mask, all_bits, list, count);
  if (status != 0)
    return give_up(status, list, count);
  if (!checked) {
    if (*count > 0)
      write_trailer(*list, *count);
    return 0;
  }
  return complete(cache, 0, list, count);
}

VL_ERROR_CODE registration_get_list(Registration_Cache *cache, const VLS_Bitmap *ids,
                                    int32_t keep_all, VL_REGINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  VL_ERROR_CODE status = SM_registration_get_list(cache->conn->sm_server, ids, list, count);
  if (status != 0)
    return give_up(status, list, count);
  return complete(cache, keep_all, list, count);
}

VL_ERROR_CODE registration_get_modified_list(Registration_Cache *cache, int32_t low_state,
                                             int32_t high_state, int32_t lineage, int32_t keep_all,
                                             VL_REGINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  VL_ERROR_CODE status = SM_registration_get_modified_list(cache->conn->sm_server, low_state,
                                                           high_state, lineage, list, count);
  if (status != 0)
    return give_up(status, list, count);
  return complete(cache, keep_all, list, count);
}

void registration_free_list(int32_t count, VL_REGINFO *list)
{
  if (count <= 0 || !list)
    return;
  VLS_buffer_free(list, static_cast<int32_t>(list[count].minimum_id));
}

} // extern "C"
