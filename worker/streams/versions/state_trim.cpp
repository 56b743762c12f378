// Trimming a chain of states into its top state: the rows the chain wrote
// are relabelled to the top state (or folded into the base tables from
// state 0), the chain's states deleted and the lineages rewritten.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schema/definitions/versioned_definitions.h"
#include "schema/registration_lists.h"
#include "streams/versions/state_cache.h"
#include "streams/versions/state_changes.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "streams/versions/version_names.h"
#include "streams/versions/versions.h"
#include "vlm_dbregistry.h"
#include "vlm_dbversions.h"
#include "vlm_list.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"

using namespace state_changes;

namespace
{

constexpr VL_ERROR_CODE kScanEnd = -4;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr int32_t kScanFirst = 1;
constexpr int32_t kScanNext = 2;
constexpr int32_t kScanClose = 3;
constexpr int16_t kExclusiveStateLock = 3;

struct LocalLockSearch {
  int32_t state_id;
};

int32_t stop_at_exclusive(const SM_STATE_LOCK_NODE *node, void *context)
{
  const auto *search = static_cast<const LocalLockSearch *>(context);
  return node->state_id == search->state_id && node->lock_type == kExclusiveStateLock ? 0 : 1;
}

bool holds_exclusive(Server_Connection *conn, int32_t state_id)
{
  LocalLockSearch search{state_id};
  return SM_state_locks_scan_local(conn->sm_server, stop_at_exclusive, &search) == 0;
}

// Everything a trim builds, freed at its end.
struct Trim {
  Server_Connection *conn;
  int32_t low_id;
  int32_t high_id;
  bool check;
  std::string user;
  bool administrator = false;
  HeldState low_lock, high_lock;
  OwnedState low, high;
  bool shortcut = false;
  char *partial = nullptr;
  StateSubquery segment[2]{{'1', nullptr, 0, 0, 0}, {'2', nullptr, 0, 0, 0}};
  StateSubquery states[2]{{'3', nullptr, 0, 0, 0}, {'4', nullptr, 0, 0, 0}};
  std::vector<int32_t> chain;
  std::vector<HeldState> chain_locks;
  std::vector<int32_t> removed; // the definitions deleted
  int32_t kept = 0;             // the state the chain hangs from
  char *chain_text = nullptr;
  ModifiedTables tables;

  Trim(Server_Connection *c, int32_t low_state, int32_t high_state, bool checked)
      : conn(c), low_id(low_state), high_id(high_state), check(checked)
  {
  }
  Trim(const Trim &) = delete;
  Trim &operator=(const Trim &) = delete;
  ~Trim()
  {
    std::free(partial);
    for (StateSubquery &s : segment)
      std::free(s.text);
    for (StateSubquery &s : states)
      std::free(s.text);
    if (chain_text)
      DB_state_list_string_free(conn->dbms, chain_text);
    // The chain's locks go before those of the ends.
    chain_locks.clear();
  }
};

VL_ERROR_CODE read_ends(Trim &t)
{
  Server_Connection *conn = t.conn;
  VL_ERROR_CODE status = 0;
  if (t.check && (status = t.low_lock.take(conn, t.low_id, SV_STATE_LOCK_AUTO_EXCLUSIVE, false)))
    return status;
  if ((status = state_get(conn, t.low_id, 1, &t.low.state)) != 0) {
    record_dbms_error(conn);
    return status;
  }
  if (t.check && (status = t.high_lock.take(conn, t.high_id, SV_STATE_LOCK_AUTO_EXCLUSIVE, false)))
    return status;
  if ((status = state_get(conn, t.high_id, 1, &t.high.state)) != 0)
    return status;
  if (!t.check)
    return 0;
  if (!t.administrator && (!state_user_has_access(conn, &t.low.state, SV_STATE_WRITE) ||
                           !state_user_has_access(conn, &t.high.state, SV_STATE_WRITE)))
    return kNoRights;
  status = state_has_versions(conn, t.low_id);
  return status == 1 ? kUsedByVersion : status;
}

VL_ERROR_CODE build_segment(Trim &t)
{
  DB_INSTANCE *db = t.conn->dbms;
  VL_ERROR_CODE status =
      DB_state_partial_lineage_string(db, &t.high.state, t.low_id, state_id_list_text, &t.partial);
  if (status != 0)
    return sv_dbms_status(status);
  for (StateSubquery &s : t.segment) {
    status = DB_state_partial_lineage_subquery(db, &t.high.state, t.low_id, &s);
    if (status == kNotImplemented) {
      // The plain text stands in for the bound form.
      if (!(s.text = strdup(t.partial)))
        return kNoMemory;
      status = 0;
    }
    if (status != 0)
      return sv_dbms_status(status);
  }
  return 0;
}

// A state of the scan that the trim deletes: one of the lineage range, or
// one whose lineage holds the low state and not the high one.
bool in_chain(const Trim &t, const VL_STATEINFO &state)
{
  if (!state.lineage)
    return true;
  bool low = false;
  for (const int32_t id : lineage_ids(state)) {
    if (id == t.high_id)
      return false;
    low = low || id == t.low_id;
  }
  return low;
}

VL_ERROR_CODE add_to_chain(Trim &t, const VL_STATEINFO &state)
{
  if (state.id == t.high_id || !in_chain(t, state))
    return 0;
  if (t.check) {
    if (!t.administrator && !state_user_has_access(t.conn, &state, SV_STATE_WRITE))
      return kNoRights;
    const VL_ERROR_CODE versions = state_has_versions(t.conn, state.id);
    if (versions != 0)
      return versions == 1 ? kUsedByVersion : versions;
  }
  t.chain.push_back(state.id);
  if (!t.check)
    return 0;
  t.chain_locks.emplace_back();
  return t.chain_locks.back().take(t.conn, state.id, SV_STATE_LOCK_AUTO_EXCLUSIVE, true);
}

VL_ERROR_CODE scan_chain(Trim &t)
{
  DB_INSTANCE *db = t.conn->dbms;
  t.chain.push_back(t.low_id);
  char where[160];
  if (t.shortcut)
    std::snprintf(where, sizeof where, "state_id > %d AND state_id < %d AND lineage_name = %d",
                  t.low_id, t.high_id, t.low.state.lineage_name);
  else
    std::snprintf(where, sizeof where, "state_id > %d", t.low_id);
  bool range = t.shortcut;
  VL_STATEINFO row{};
  VL_ERROR_CODE status = 0;
  for (int32_t step = kScanFirst;; step = kScanNext) {
    if (range) {
      status =
          DB_state_range_scan(db, step, t.low_id, t.high_id, t.low.state.lineage_name, 0, &row);
      if (status == kNotImplemented && step == kScanFirst) {
        range = false;
        status = DB_state_scan(db, step, where, 1, &row);
      }
    } else {
      status = DB_state_scan(db, step, where, 1, &row);
    }
    if (status != 0)
      break;
    if ((status = add_to_chain(t, row)) != 0) {
      if (range)
        DB_state_range_scan(db, kScanClose, 0, 0, 0, 0, &row);
      else
        DB_state_scan(db, kScanClose, nullptr, 0, &row);
      return status;
    }
  }
  if (status == kScanEnd)
    return 0;
  VLS_print_vlmerr(&t.conn->error_log, 0, "Error %d encountered in trim's state scan.\n", status);
  if (status == kDbmsError) {
    const VL_ERROR error = DB_instance_get_xerr(db);
    if (error.err_msg1[0])
      VLS_print_vlmerr(&t.conn->error_log, 0, "%s\n", error.err_msg1);
    if (error.err_msg2[0])
      VLS_print_vlmerr(&t.conn->error_log, 0, "%s\n", error.err_msg2);
  }
  return sv_dbms_status(status);
}

VL_ERROR_CODE build_chain_texts(Trim &t)
{
  DB_INSTANCE *db = t.conn->dbms;
  const auto count = static_cast<int32_t>(t.chain.size());
  VL_ERROR_CODE status =
      DB_state_list_string(db, t.chain.data(), count, state_id_list_text, &t.chain_text);
  if (status != 0 || !t.shortcut)
    return sv_dbms_status(status);
  for (StateSubquery &s : t.states) {
    status = DB_state_list_subquery(db, t.chain.data(), count, t.low.state.lineage_name, &s);
    if (status == kNotImplemented) {
      // Without the bound form the chain text selects the states.
      for (StateSubquery &other : t.states) {
        std::free(other.text);
        other.text = nullptr;
      }
      return 0;
    }
    if (status != 0)
      return sv_dbms_status(status);
  }
  return 0;
}

FILE *log_stream(Server_Connection *conn)
{
  return conn->error_log.log_file ? conn->error_log.log_file : stderr;
}

// Every id of the high state's lineage above the low state must be in the
// chain; each missing one is logged with the states involved.
VL_ERROR_CODE check_high_lineage(Trim &t)
{
  bool missing = false;
  for (const int32_t id : lineage_ids(t.high.state)) {
    if (id <= t.low_id)
      continue;
    bool found = false;
    for (const int32_t member : t.chain)
      found = found || member == id;
    if (found)
      continue;
    missing = true;
    Server_Connection *conn = t.conn;
    VLS_print_vlmerr(&conn->error_log, 0,
                     "****************************************************\nTrim Error: State %d "
                     "referenced in state %d's lineage  is not found in the STATES table.\nCurrent "
                     "User:   %s\nCurrent VLM ID: %d\nHigh State:\n",
                     id, t.high_id, t.user.c_str(), conn->vlm_id);
    VL_list_state_list(log_stream(conn), &t.high.state, 1, "  ");
    VLS_print_vlmerr(&conn->error_log, 0, "Low State:\n");
    VL_list_state_list(log_stream(conn), &t.low.state, 1, "  ");
    OwnedState found_state;
    const VL_ERROR_CODE read = state_get(conn, id, 0, &found_state.state);
    if (read == 0) {
      VLS_print_vlmerr(&conn->error_log, 0, "State %d does exist:\n", id);
      VL_list_state_list(log_stream(conn), &found_state.state, 1, "  ");
    } else {
      VLS_print_vlmerr(&conn->error_log, 0, "Attempt to fetch state %d returns %d.\n", id, read);
    }
    std::string ids;
    for (const int32_t member : t.chain)
      ids += std::to_string(member) + " ";
    VLS_print_vlmerr(&conn->error_log, 0,
                     "List of states to be deleted by trim: %s\n"
                     "****************************************************\n",
                     ids.c_str());
  }
  return missing ? kStateNotFound : 0;
}

VL_ERROR_CODE list_tables(Trim &t)
{
  Server_Connection *conn = t.conn;
  if (t.shortcut && t.low_id != 0) {
    const VL_ERROR_CODE status = registration_get_modified_list(conn->registry, t.low_id, t.high_id,
                                                                t.low.state.lineage_name, 1,
                                                                &t.tables.list, &t.tables.count);
    if (status != kNotImplemented)
      return status;
  }
  VLS_Bitmap *bitmap = registration_bitmap(conn);
  if (!bitmap)
    return kNoMemory;
  VL_ERROR_CODE status =
      DB_state_list_get_modified_mvtables(conn->dbms, t.low_id, t.chain_text, bitmap);
  // Folded into the base tables, the high state's own rows go too.
  if (status == 0 && t.low_id == 0)
    status = DB_state_get_modified_mvtables(conn->dbms, &t.high.state, bitmap);
  if (status != 0) {
    VLS_Bitmap_Destroy(bitmap);
    record_dbms_error(conn);
    return sv_dbms_status(status);
  }
  return tables_of_bitmap(conn, bitmap, &t.tables);
}

// Each table's trim commits on its own: a failure leaves the tables before
// it trimmed and the chain defined, and the same trim run again finishes.
VL_ERROR_CODE trim_tables(Trim &t)
{
  Server_Connection *conn = t.conn;
  for (int32_t i = 0; i < t.tables.count; ++i) {
    if ((t.tables.list[i].privileges & kUpdateInsertDelete) == kUpdateInsertDelete)
      continue;
    VLS_print_vlmerr(&conn->error_log, 0, "%s lacks sufficent rights to trim on table %s.\n",
                     t.user.c_str(), table_name(t.tables.list[i]).c_str());
    return kNoRights;
  }
  for (int32_t i = 0; i < t.tables.count; ++i) {
    const VL_REGINFO &table = t.tables.list[i];
    VL_ERROR_CODE status = DB_registered_table_mark_modified(conn->dbms, &table, &t.high.state);
    if (status != 0)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Warning: Unable to mark table %s as modified in state %d, error = %d\n",
                       table_name(table).c_str(), t.high_id, status);
    if (t.low_id == 0)
      status = DB_registered_table_make_state_base(conn->dbms, &table, t.high_id, 0, t.partial,
                                                   t.chain_text);
    else
      status = DB_registered_table_trim_states(conn->dbms, &table, t.high_id, t.low_id, t.partial,
                                               t.chain_text, &t.segment[0], &t.segment[1],
                                               &t.states[0], &t.states[1]);
    if (status == 0)
      continue;
    record_dbms_error(conn);
    char line[400];
    std::snprintf(line, sizeof line,
                  "Warning: Unable to trim state %d->%d for table %s, error = %d\n", t.low_id,
                  t.high_id, table_name(table).c_str(), status);
    warn(conn, line);
    return sv_dbms_status(status);
  }
  return 0;
}

// The versions of the high state move to state 0, the DEFAULT version's
// move recorded as the default state.
void move_versions_to_base(Trim &t)
{
  Server_Connection *conn = t.conn;
  char where[40];
  std::snprintf(where, sizeof where, "state_id = %d", t.high_id);
  std::vector<VL_VERSIONINFO> versions;
  VL_VERSIONINFO row{};
  for (int32_t step = kScanFirst; DB_version_scan(conn->dbms, step, where, &row) == 0;
       step = kScanNext)
    versions.push_back(row);
  DB_version_scan(conn->dbms, kScanClose, nullptr, &row);
  for (const VL_VERSIONINFO &version : versions) {
    if (Hub_Version_Change_State(conn, &version, 0) == 0)
      version_note_default_state(conn, version.owner, version.name, 0);
  }
}

// The definitions the trim deletes: the chain but state 0, under the state
// the chain hangs from (state 0 for a trim from it). The package's refusal
// of them comes before any table is touched.
VL_ERROR_CODE check_definitions(Trim &t)
{
  for (const int32_t id : t.chain) {
    if (id != 0)
      t.removed.push_back(id);
  }
  const std::vector<int32_t> low_lineage = lineage_ids(t.low.state);
  t.kept = t.low_id == 0 || low_lineage.empty() ? 0 : low_lineage.back();
  if (t.removed.empty())
    return 0;
  const VL_ERROR_CODE status =
      DB_sp_states_def_trim_check(t.conn->dbms, t.removed.data(),
                                  static_cast<int32_t>(t.removed.size()), t.kept, t.high_id);
  if (status != 0)
    record_dbms_error(t.conn);
  return status;
}

VL_ERROR_CODE run_trim(Trim &t)
{
  Server_Connection *conn = t.conn;
  VL_ERROR_CODE status = read_ends(t);
  if (status != 0)
    return status;
  t.shortcut = t.low.state.lineage_name == t.high.state.lineage_name &&
               (!t.check || (holds_exclusive(conn, t.low_id) && holds_exclusive(conn, t.high_id)));
  if ((status = build_segment(t)) != 0 || (status = scan_chain(t)) != 0 ||
      (status = build_chain_texts(t)) != 0 || (status = check_high_lineage(t)) != 0 ||
      (status = check_definitions(t)) != 0 || (status = list_tables(t)) != 0 ||
      (status = trim_tables(t)) != 0)
    return status;
  if (!t.removed.empty() &&
      (status = Hub_State_Trim_Lineage(conn, t.removed.data(),
                                       static_cast<int32_t>(t.removed.size()),
                                       t.low.state.lineage_name, t.high.state.lineage_name,
                                       t.kept, t.high_id)) != 0)
    return status;
  if ((status = DB_state_list_unflag_modified_mvtables(conn->dbms, t.user.c_str(), t.chain_text)) !=
      0)
    VLS_print_vlmerr(&conn->error_log, 0,
                     "Unable to delete modified flags for deleted states, error = %d.\n", status);
  for (const int32_t id : t.chain)
    state_cache_drop(conn, id);
  if (t.low_id == 0)
    move_versions_to_base(t);
  state_cache_drop(conn, t.low_id);
  state_cache_drop(conn, t.high_id);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE state_trim_tree(Server_Connection *conn, int32_t lowest, int32_t highest,
                                         int32_t check)
{
  if (conn->read_only)
    return conn->read_only_status;
  Trim t(conn, lowest, highest, check != 0);
  t.user = current_user(conn);
  t.administrator = is_administrator(conn, t.user);
  if (lowest == 0 && !t.administrator)
    return kNoRights;
  return run_trim(t);
}
