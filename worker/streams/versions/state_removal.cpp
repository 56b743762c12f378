// Removing a state, or a chain of states of one lineage: their rows in
// every versioned table they modified, their modified flags and their
// definitions.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "schema/definitions/versioned_definitions.h"
#include "streams/versions/state_cache.h"
#include "streams/versions/state_changes.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "vlm_dbregistry.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"

using namespace state_changes;

namespace
{

// Every listed table must grant the mask; the first that does not is
// logged and refused.
VL_ERROR_CODE check_rights(Server_Connection *conn, const ModifiedTables &tables, int32_t mask,
                           const std::string &user, const char *action)
{
  for (int32_t i = 0; i < tables.count; ++i) {
    if ((tables.list[i].privileges & mask) == mask)
      continue;
    VLS_print_vlmerr(&conn->error_log, 0, "%s lacks sufficent rights to %s on table %s.\n",
                     user.c_str(), action, table_name(tables.list[i]).c_str());
    return kNoRights;
  }
  return 0;
}

// Removes the state's rows from every listed table; the first failure is
// the result, the other tables still done.
VL_ERROR_CODE remove_rows(Server_Connection *conn, const ModifiedTables &tables, int32_t state_id)
{
  VL_ERROR_CODE result = 0;
  for (int32_t i = 0; i < tables.count; ++i) {
    const VL_ERROR_CODE status =
        DB_registered_table_remove_state(conn->dbms, &tables.list[i], state_id);
    if (status == 0)
      continue;
    record_dbms_error(conn);
    char line[400];
    std::snprintf(line, sizeof line,
                  "Warning: Unable to remove state %d from table %s, error = %d\n", state_id,
                  table_name(tables.list[i]).c_str(), status);
    warn(conn, line);
    if (result == 0)
      result = status;
  }
  return result;
}

// The checks of a client's removal of one state.
VL_ERROR_CODE check_removable(Server_Connection *conn, const VL_STATEINFO &state)
{
  if (!state_user_has_access(conn, &state, SV_STATE_WRITE))
    return kNoRights;
  if (state.closing_time != 0) {
    const VL_ERROR_CODE children = sv_state_has_children(conn, state.id);
    if (children != 0)
      return children == 1 ? kHasChildren : children;
  }
  const VL_ERROR_CODE versions = state_has_versions(conn, state.id);
  return versions == 1 ? kUsedByVersion : versions;
}

} // namespace

extern "C" {

VL_ERROR_CODE state_remove(Server_Connection *conn, int32_t state_id, int32_t check)
{
  if (conn->read_only)
    return conn->read_only_status;
  HeldState lock;
  VL_ERROR_CODE status = 0;
  if (check && (status = lock.take(conn, state_id, SV_STATE_LOCK_AUTO_EXCLUSIVE, true)) != 0)
    return status;
  OwnedState state;
  if ((status = state_get(conn, state_id, 0, &state.state)) != 0)
    return status;
  if (check && (status = check_removable(conn, state.state)) != 0)
    return status;
  VLS_Bitmap *bitmap = registration_bitmap(conn);
  if (!bitmap)
    return kNoMemory;
  if ((status = DB_state_get_modified_mvtables(conn->dbms, &state.state, bitmap)) != 0) {
    VLS_Bitmap_Destroy(bitmap);
    record_dbms_error(conn);
    return sv_dbms_status(status);
  }
  // Every modified table is listed, whatever the user's privileges on it:
  // one left out would keep the removed state's rows.
  ModifiedTables tables;
  if ((status = tables_of_bitmap(conn, bitmap, &tables)) != 0)
    return status;
  const std::string user = current_user(conn);
  if ((status = check_rights(conn, tables, kUpdateInsertDelete, user, "trim")) != 0)
    return status;
  // The state stays defined while a table still holds its rows.
  if ((status = remove_rows(conn, tables, state_id)) != 0)
    return status;
  if (DB_state_unflag_modified_mvtables(conn->dbms, &state.state) != 0) {
    record_dbms_error(conn);
    char line[120];
    std::snprintf(line, sizeof line,
                  "Warning: Unable to remove modified flags for state %d, continuing.\n", state_id);
    warn(conn, line);
  }
  status = Hub_State_Delete_Def(conn, &state_id, 1, state.state.lineage_name, -1);
  lock.release();
  state_cache_drop(conn, state_id);
  return status;
}

VL_ERROR_CODE state_delete_range(Server_Connection *conn, int32_t lowest, int32_t highest)
{
  if (conn->read_only)
    return conn->read_only_status;
  const std::string user = current_user(conn);
  const bool administrator = is_administrator(conn, user);
  HeldState low_lock, high_lock;
  VL_ERROR_CODE status = low_lock.take(conn, lowest, SV_STATE_LOCK_AUTO_EXCLUSIVE, false);
  if (status != 0)
    return status;
  OwnedState low;
  if ((status = state_get(conn, lowest, 1, &low.state)) != 0)
    return status;
  low.drop_lineage();
  if ((status = high_lock.take(conn, highest, SV_STATE_LOCK_AUTO_EXCLUSIVE, false)) != 0)
    return status;
  OwnedState high;
  if ((status = state_get(conn, highest, 1, &high.state)) != 0)
    return status;
  if (!administrator && (!state_user_has_access(conn, &low.state, SV_STATE_WRITE) ||
                         !state_user_has_access(conn, &high.state, SV_STATE_WRITE)))
    return kNoRights;
  const int32_t between = high.state.lineage_length - low.state.lineage_length;
  if (between < 1)
    return kOtherBranch;
  std::vector<int32_t> chain;
  for (const int32_t id : lineage_ids(high.state)) {
    if (id >= lowest && static_cast<int32_t>(chain.size()) < between)
      chain.push_back(id);
  }
  if (chain.empty() || chain.front() != lowest)
    return kOtherBranch;
  chain.push_back(highest);
  char *text = nullptr;
  if ((status = state_id_list_text(chain.data(), static_cast<int32_t>(chain.size()), &text)) != 0)
    return status;
  const std::string ids = text;
  std::free(text);
  std::vector<HeldState> inner(chain.size() - 2);
  for (size_t i = 1; i + 1 < chain.size(); ++i) {
    if ((status = inner[i - 1].take(conn, chain[i], SV_STATE_LOCK_AUTO_EXCLUSIVE, false)) != 0) {
      // Released last first.
      for (size_t j = i - 1; j > 0; --j)
        inner[j - 1].release();
      return status;
    }
  }
  if ((status = DB_state_range_delete_ok(conn->dbms, lowest, highest)) != 0) {
    record_dbms_error(conn);
    return sv_dbms_status(status);
  }
  VLS_Bitmap *bitmap = registration_bitmap(conn);
  if (!bitmap)
    return kNoMemory;
  if ((status = DB_state_list_get_modified_mvtables(conn->dbms, lowest, ids.c_str(), bitmap)) !=
      0) {
    VLS_Bitmap_Destroy(bitmap);
    record_dbms_error(conn);
    return sv_dbms_status(status);
  }
  ModifiedTables tables;
  if ((status = tables_of_bitmap(conn, bitmap, &tables)) != 0)
    return status;
  // A table whose rows of the range cannot be removed keeps the range
  // defined: nothing is deleted.
  for (int32_t i = 0; i < tables.count; ++i) {
    if ((tables.list[i].flags & VL_REG_MULTIVERSION) &&
        (tables.list[i].privileges & kInsertDelete) != kInsertDelete) {
      VLS_print_vlmerr(&conn->error_log, 0, "%s lacks sufficent rights to trim on table %s.\n",
                       user.c_str(), table_name(tables.list[i]).c_str());
      return kNoRights;
    }
  }
  for (int32_t i = 0; i < tables.count; ++i) {
    if ((tables.list[i].flags & VL_REG_MULTIVERSION) == 0)
      continue;
    status = DB_registered_table_remove_state_list(conn->dbms, &tables.list[i], ids.c_str());
    if (status == 0)
      continue;
    record_dbms_error(conn);
    std::string line = "Warning: Unable to remove states (" + ids + ") from table " +
                       table_name(tables.list[i]) + ", error = " + std::to_string(status) + "\n";
    warn(conn, line.c_str());
    return status;
  }
  if ((status = Hub_State_Delete_Def(conn, chain.data(), static_cast<int32_t>(chain.size()),
                                     low.state.lineage_name, high.state.lineage_name)) != 0)
    return status;
  if ((status = DB_state_list_unflag_modified_mvtables(conn->dbms, user.c_str(), ids.c_str())) != 0)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Unable to delete modified flags for deleted states, error = %d.\n", status);
  for (size_t i = 0; i < chain.size(); ++i)
    state_cache_drop(conn, chain[i]);
  return 0;
}

} // extern "C"
