// Compressing the state tree: every leaf state nothing holds is removed,
// and every chain of single-child ancestors collapses into the state below
// it (into the base tables where it reaches state 0). One run at a time
// per instance, each recorded in COMPRESS_LOG.
#include <cstdio>
#include <string>
#include <vector>

#include "main/server_connection.h"
#include "streams/versions/compress_tree.h"
#include "streams/versions/state_changes.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/states.h"
#include "vlm_dbcounts.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dblocks.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "vlm_smlocks.h"

using compress_tree::Entry;
using compress_tree::kGone;
using compress_tree::Tree;
using state_changes::kLockConflict;

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoRights = -25;
constexpr VL_ERROR_CODE kScanEnd = -4;
constexpr VL_ERROR_CODE kDbmsError = -51;
constexpr VL_ERROR_CODE kNoSuchState = -53;
constexpr VL_ERROR_CODE kStateNotFound = -172;
constexpr VL_ERROR_CODE kCompressRunning = -406;
constexpr int32_t kScanFirst = 1;
constexpr int32_t kScanNext = 2;
constexpr int32_t kCompressObjectType = 2;
constexpr int32_t kCompressApplication = 999;
constexpr int16_t kAutoExclusiveObject = 2;

object_lock_t compress_lock(const Server_Connection *conn)
{
  return object_lock_t{conn->vlm_id, -1, kCompressObjectType, kCompressApplication,
                       kAutoExclusiveObject};
}

// One compress run: its lock, log row and compress mode, ended in order.
class Run
{
public:
  explicit Run(Server_Connection *conn) : conn_(conn) {}
  Run(const Run &) = delete;
  Run &operator=(const Run &) = delete;

  VL_ERROR_CODE start()
  {
    const object_lock_t lock = compress_lock(conn_);
    VL_ERROR_CODE status = SM_object_lock_add(conn_->sm_server, &lock, kAutoExclusiveObject);
    if (status == kLockConflict)
      return kCompressRunning;
    if (status == kDbmsError)
      state_changes::record_dbms_error(conn_);
    if (status != 0)
      return sv_dbms_status(status);
    if ((status = DB_instance_compress_log_start(conn_->dbms, conn_->direct_connection)) != 0) {
      state_changes::record_dbms_error(conn_);
      SM_object_lock_delete(conn_->sm_server, &lock, 1);
      return sv_dbms_status(status);
    }
    return 0;
  }
  VL_ERROR_CODE compress_mode_on()
  {
    const VL_ERROR_CODE status = DB_trans_set_compress_mode(conn_->dbms, 1);
    if (status != 0)
      state_changes::record_dbms_error(conn_);
    else
      compress_mode_ = true;
    return status;
  }
  // Ends the run with its status and, for a run that got as far as
  // collapsing chains (or found nothing left), the statistics of the
  // lineages.
  VL_ERROR_CODE end(VL_ERROR_CODE status, bool statistics)
  {
    if (compress_mode_)
      DB_trans_set_compress_mode(conn_->dbms, 0);
    char text[32] = "SUCCESS";
    if (status != 0)
      std::snprintf(text, sizeof text, "FAILURE %d", status);
    if (const VL_ERROR_CODE logged = DB_instance_compress_log_finish(conn_->dbms, text);
        logged != 0)
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Unable to log finish of compress, error = %d,  status = %s\n", logged,
                       text);
    const object_lock_t lock = compress_lock(conn_);
    SM_object_lock_delete(conn_->sm_server, &lock, 1);
    if (status == 0 && statistics &&
        DB_instance_update_system_table_stats(conn_->dbms, "STATE_LINEAGES") != 0)
      VLS_print_vlmerr(&conn_->error_log, 0,
                       "Warning: Unable to update statistics for STATE_LINEAGES table.\nError "
                       "code = %d",
                       status);
    return status;
  }

private:
  Server_Connection *conn_;
  bool compress_mode_ = false;
};

VL_ERROR_CODE read_tree(Server_Connection *conn, int32_t count, Tree *tree)
{
  if (!tree->reserve(count))
    return kNoMemory;
  VL_STATEINFO row{};
  VL_ERROR_CODE status = 0;
  std::vector<compress_tree::MissingAncestor> missing;
  for (int32_t step = kScanFirst;
       (status = DB_state_scan(conn->dbms, step, "1 = 1 ORDER BY state_id", 1, &row)) == 0;
       step = kScanNext) {
    missing.clear();
    if (!tree->add(row.id, state_changes::lineage_ids(row), &missing)) {
      DB_state_scan(conn->dbms, 3, nullptr, 0, &row);
      return kNoMemory;
    }
    for (const compress_tree::MissingAncestor &m : missing)
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Compress Warning: State %d references state %d in it's lineage, but "
                       "state %d is not in the states table.\n",
                       m.state_id, m.missing_id, m.missing_id);
  }
  if (status == kScanEnd)
    return 0;
  state_changes::record_dbms_error(conn);
  return sv_dbms_status(status);
}

VL_ERROR_CODE lock_state(Server_Connection *conn, int32_t state_id, int32_t type)
{
  return sv_dbms_status(SM_state_lock_add(conn->sm_server, state_id, type));
}

void unlock_state(Server_Connection *conn, int32_t state_id)
{
  SM_state_lock_delete(conn->sm_server, state_id, 1, 0);
}

// Removes the leaves nothing holds, children before their parents.
VL_ERROR_CODE remove_leaves(Server_Connection *conn, Tree &tree, int32_t *candidates)
{
  std::vector<Entry> &entries = tree.entries();
  for (auto i = static_cast<int32_t>(entries.size()) - 1; i >= 1; --i) {
    if (static_cast<size_t>(i) >= entries.size())
      continue;
    Entry &entry = entries[static_cast<size_t>(i)];
    if (!entry.eligible || entry.state_id == kGone || entry.children != 0)
      continue;
    const int32_t state_id = entry.state_id;
    VL_ERROR_CODE status = lock_state(conn, state_id, SV_STATE_LOCK_AUTO_EXCLUSIVE);
    if (status == kLockConflict) {
      entry.eligible = entry.base = 0;
      --*candidates;
      continue;
    }
    if (status != 0)
      return status;
    if (SM_state_is_marked(conn->sm_server, state_id)) {
      entry.eligible = 0;
      --*candidates;
      unlock_state(conn, state_id);
      continue;
    }
    status = state_changes::state_has_versions(conn, state_id);
    if (status != 0) {
      unlock_state(conn, state_id);
      if (status != 1)
        return status;
      entry.eligible = 0;
      --*candidates;
      continue;
    }
    status = state_remove(conn, state_id, 0);
    unlock_state(conn, state_id);
    if (status != 0)
      return status;
    --*candidates;
    tree.remove(i);
  }
  return 0;
}

// The lowest state of the chain below entry n that a trim may fold into
// it; n's own id when there is none. Each state taken stays locked.
VL_ERROR_CODE walk_down(Server_Connection *conn, Tree &tree, int32_t n, int32_t *low)
{
  std::vector<Entry> &entries = tree.entries();
  const Entry &high = entries[static_cast<size_t>(n)];
  *low = high.state_id;
  int32_t j = high.parent;
  while (true) {
    Entry &below = entries[static_cast<size_t>(j)];
    if (!below.eligible || below.children != 1 || *low == 0 || (!high.base && below.state_id == 0))
      return 0;
    const int32_t state_id = below.state_id;
    VL_ERROR_CODE status = lock_state(conn, state_id, SV_STATE_LOCK_AUTO_EXCLUSIVE);
    if (status == kLockConflict) {
      below.eligible = below.base = 0;
      return 0;
    }
    if (status != 0)
      return status;
    if (SM_state_is_marked(conn->sm_server, state_id)) {
      unlock_state(conn, state_id);
      return 0;
    }
    status = state_changes::state_has_versions(conn, state_id);
    if (status != 0) {
      unlock_state(conn, state_id);
      if (status != 1)
        return status;
      below.eligible = 0;
      return 0;
    }
    *low = state_id;
    if (j == 0)
      return 0;
    j = below.parent;
  }
}

// Collapses each chain of single-child ancestors into the state above it.
VL_ERROR_CODE collapse_chains(Server_Connection *conn, Tree &tree)
{
  std::vector<Entry> &entries = tree.entries();
  for (auto n = static_cast<int32_t>(entries.size()) - 1; n >= 1; --n) {
    Entry &high = entries[static_cast<size_t>(n)];
    if (!high.high || high.state_id == kGone)
      continue;
    const int32_t high_id = high.state_id;
    VL_ERROR_CODE status = lock_state(conn, high_id, SV_STATE_LOCK_AUTO_EXCLUSIVE);
    if (status == kLockConflict) {
      high.eligible = high.base = 0;
      status = lock_state(conn, high_id, SV_STATE_LOCK_AUTO_SHARED);
      if (status == kLockConflict)
        continue;
    }
    if (status != 0)
      return status;
    int32_t low = high_id;
    status = walk_down(conn, tree, n, &low);
    if (status == 0 && low != high_id) {
      status = state_trim_tree(conn, low, high_id, 0);
      if ((status == kNoSuchState && low == 0) || status == kStateNotFound) {
        if (status == kStateNotFound)
          VLS_print_vlmerr(&conn->error_log, 0,
                           "Compress Warning: trim of %d to %d encountered missing states, and "
                           "was skipped.\n",
                           low, high_id);
        status = 0;
      }
      // The chain below n is gone, or left as it was: either way it is
      // not walked again.
      for (int32_t j = high.parent;; j = entries[static_cast<size_t>(j)].parent) {
        Entry &below = entries[static_cast<size_t>(j)];
        const int32_t id = below.state_id;
        unlock_state(conn, id);
        below.state_id = kGone;
        if (id == low || j == 0)
          break;
      }
    }
    unlock_state(conn, high_id);
    if (status != 0)
      return status;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE state_compress_tree(Server_Connection *conn)
{
  if (conn->read_only)
    return conn->read_only_status;
  if (!state_changes::is_administrator(conn, state_changes::current_user(conn)))
    return kNoRights;
  Run run(conn);
  VL_ERROR_CODE status = run.start();
  if (status != 0)
    return status;
  int32_t count = 0;
  if ((status = DB_instance_get_state_count(conn->dbms, &count)) != 0)
    return run.end(sv_dbms_status(status), false);
  if (count <= 1)
    return run.end(0, false);
  Tree tree;
  if ((status = read_tree(conn, count, &tree)) != 0)
    return run.end(status, false);
  int32_t candidates = tree.candidates();
  if (candidates == 0)
    return run.end(0, false);
  if ((status = run.compress_mode_on()) != 0)
    return run.end(status, false);
  if ((status = remove_leaves(conn, tree, &candidates)) != 0)
    return run.end(status, false);
  if (candidates <= 0)
    return run.end(0, true);
  status = collapse_chains(conn, tree);
  return run.end(status, status == 0);
}
