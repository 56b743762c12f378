// Merging a branch of the state tree into another state: a new open child
// of the closed target receives, table by table, the changes the source's
// branch made since it left the target's path.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "schema/definitions/versioned_definitions.h"
#include "streams/versions/lineage_data.h"
#include "streams/versions/state_changes.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "streams/writes/row_writes.h"
#include "vlm_dbregistry.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"

using namespace state_changes;

namespace
{

constexpr VL_ERROR_CODE kScanEnd = -4;
constexpr int32_t kScanFirst = 1;
constexpr int32_t kScanNext = 2;
constexpr int32_t kScanClose = 3;

std::string id_text(const std::vector<int32_t> &ids, VL_ERROR_CODE *status)
{
  char *text = nullptr;
  *status = state_id_list_text(ids.data(), static_cast<int32_t>(ids.size()), &text);
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

// A new open child of the target, the current user's; not cached.
VL_ERROR_CODE create_child(Server_Connection *conn, const VL_STATEINFO &target,
                           VL_STATEINFO *merged)
{
  *merged = target;
  merged->lineage = nullptr;
  merged->closing_time = 0;
  std::snprintf(merged->owner, sizeof merged->owner, "%s", current_user(conn).c_str());
  VL_ERROR_CODE status = sv_lineage_child(&target, &merged->lineage);
  if (status != 0)
    return status;
  merged->lineage_length = target.lineage_length + 1;
  status = Hub_State_Insert_Def(conn, merged, &merged->id, &merged->lineage_name,
                                &merged->creation_time);
  if (status != 0) {
    std::free(merged->lineage);
    merged->lineage = nullptr;
    return status;
  }
  S_note_new_state(conn, merged->id);
  return 0;
}

// The tables modified in the states of the source's branch.
VL_ERROR_CODE branch_tables(Server_Connection *conn, int32_t ancestor, int32_t source,
                            const std::vector<int32_t> &branch, ModifiedTables *tables)
{
  VLS_Bitmap *bitmap = registration_bitmap(conn);
  if (!bitmap)
    return kNoMemory;
  char where[80];
  std::snprintf(where, sizeof where, "state_id > %d and state_id <= %d", ancestor, source);
  VL_STATEINFO row{};
  VL_ERROR_CODE status = 0;
  for (int32_t step = kScanFirst; (status = DB_state_scan(conn->dbms, step, where, 1, &row)) == 0;
       step = kScanNext) {
    bool on_branch = false;
    for (const int32_t id : branch)
      on_branch = on_branch || id == row.id;
    if (!on_branch)
      continue;
    if ((status = DB_state_get_modified_mvtables(conn->dbms, &row, bitmap)) != 0) {
      record_dbms_error(conn);
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Unable to fetch modification information for state %d, error = %d.\n",
                       row.id, status);
      DB_state_scan(conn->dbms, kScanClose, nullptr, 0, &row);
      VLS_Bitmap_Destroy(bitmap);
      return sv_dbms_status(status);
    }
  }
  if (status != kScanEnd) {
    VLS_Bitmap_Destroy(bitmap);
    record_dbms_error(conn);
    return sv_dbms_status(status);
  }
  return tables_of_bitmap(conn, bitmap, tables);
}

// Copies the branch's changes into the new state; the first failing table
// stops the merge.
VL_ERROR_CODE copy_tables(Server_Connection *conn, const ModifiedTables &tables,
                          const VL_STATEINFO &merged, int32_t source, const std::string &branch,
                          const std::string &lineage)
{
  const std::string user = current_user(conn);
  for (int32_t i = 0; i < tables.count; ++i) {
    if ((tables.list[i].privileges & kInsertDelete) == kInsertDelete)
      continue;
    VLS_print_vlmerr(&conn->error_log, 0, "%s lacks sufficent rights to merge on table %s.\n",
                     user.c_str(), table_name(tables.list[i]).c_str());
    return kNoRights;
  }
  for (int32_t i = 0; i < tables.count; ++i) {
    const VL_REGINFO &table = tables.list[i];
    VL_ERROR_CODE status = DB_registered_table_copy_changes(conn->dbms, &table, merged.id,
                                                            branch.c_str(), lineage.c_str());
    if (status != 0) {
      record_dbms_error(conn);
      char line[400];
      std::snprintf(line, sizeof line,
                    "Warning: Unable to merge state %d into table %s, error = %d\n", source,
                    table_name(table).c_str(), status);
      warn(conn, line);
      return sv_dbms_status(status);
    }
    if ((status = DB_registered_table_mark_modified(conn->dbms, &table, &merged)) != 0)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Warning: Unable to mark table %s as modified in state %d, error = %d\n",
                       table_name(table).c_str(), merged.id, status);
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE state_merge(Server_Connection *conn, int32_t parent_id, int32_t changes_id,
                                     VL_STATEINFO *merged)
{
  *merged = VL_STATEINFO{};
  if (conn->read_only)
    return conn->read_only_status;
  HeldState target_lock, source_lock;
  VL_ERROR_CODE status = target_lock.take(conn, parent_id, SV_STATE_LOCK_AUTO_SHARED, true);
  if (status != 0 ||
      (status = source_lock.take(conn, changes_id, SV_STATE_LOCK_AUTO_SHARED, true)) != 0)
    return status;
  OwnedState target, source;
  if ((status = state_get(conn, parent_id, 1, &target.state)) != 0)
    return status;
  if (target.state.closing_time == 0)
    return kParentOpen;
  if ((status = state_get(conn, changes_id, 1, &source.state)) != 0)
    return status;
  VL_STATEINFO created{};
  if ((status = create_child(conn, target.state, &created)) != 0)
    return status;
  std::vector<int32_t> lineage = lineage_ids(target.state);
  lineage.push_back(parent_id);
  std::vector<int32_t> path = lineage_ids(source.state);
  path.push_back(changes_id);
  size_t common = 0;
  const size_t shorter = std::min(lineage.size(), path.size());
  while (common < shorter && lineage[common] == path[common])
    ++common;
  const std::vector<int32_t> branch(path.begin() + static_cast<std::ptrdiff_t>(common), path.end());
  // Without a common ancestor every state up to the source is scanned.
  const int32_t ancestor = common > 0 ? path[common - 1] : -1;
  ModifiedTables tables;
  std::string lineage_text, branch_text;
  lineage_text = id_text(lineage, &status);
  if (status == 0 && !branch.empty())
    branch_text = id_text(branch, &status);
  if (status == 0 && !branch.empty())
    status = branch_tables(conn, ancestor, changes_id, branch, &tables);
  if (status == 0)
    status = copy_tables(conn, tables, created, changes_id, branch_text, lineage_text);
  if (status != 0) {
    // The new state goes again with whatever rows it received.
    state_remove(conn, created.id, 0);
    std::free(created.lineage);
    return status;
  }
  *merged = created;
  return 0;
}
