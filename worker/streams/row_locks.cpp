// Row locks by id: the registration's rules and the state of a
// multiversioned table checked here, the locks written by the DBMS
// layer's lock tables on a stream of their own, in one transaction.
#include "streams/row_locks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "main/server_connection.h"
#include "schema/registry.h"
#include "streams/server_stream.h"
#include "streams/stream_requests.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "versions/row_locks.h"
#include "vlm_dbstream.h"
#include "vlm_dbtrans.h"
#include "vlm_dbversions.h"

namespace
{

constexpr VL_ERROR_CODE kNoPermission = -25;
constexpr VL_ERROR_CODE kStateClosed = -175;
constexpr VL_ERROR_CODE kNotMultiversion = -178;
constexpr VL_ERROR_CODE kInvalidState = -181;
constexpr VL_ERROR_CODE kNoRowId = -186;
constexpr VL_ERROR_CODE kRowLocksNotEnabled = -224;
constexpr VL_ERROR_CODE kView = -251;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr int32_t kSelect = 2;
constexpr int32_t kUpdate = 4;
constexpr int32_t kInsert = 8;
constexpr int32_t kDelete = 16;
constexpr int32_t kAddMode = 0x101;
constexpr int32_t kRemoveMode = 8;
constexpr int32_t kListMode = 0x60;
constexpr int32_t kListCapacity = 250;

// What a lock change needs of the registration: -251 for a view before
// any privilege is looked at.
VL_ERROR_CODE check_registration(const VL_REGINFO &registration, int32_t privileges,
                                 bool needs_row_id)
{
  if ((registration.flags & VL_REG_VIEW) != 0)
    return kView;
  if ((registration.privileges & privileges) == 0)
    return kNoPermission;
  if (needs_row_id && registration.rowid_column[0] == '\0')
    return kNoRowId;
  if ((registration.flags & VL_REG_ROW_LOCKS) == 0)
    return kRowLocksNotEnabled;
  int32_t reason = 0;
  DB_row_lock_is_enable(&registration, &reason);
  return reason;
}

// The state a multiversioned table's locks are written in, automatically
// locked for the request.
class LockState
{
public:
  explicit LockState(Server_Connection *conn) : conn_(conn) {}
  LockState(const LockState &) = delete;
  LockState &operator=(const LockState &) = delete;
  ~LockState()
  {
    std::free(lineage_);
    std::free(state_.lineage);
    if (locked_)
      sv_state_auto_unlock(conn_, state_.id);
  }

  VL_ERROR_CODE open(const VL_REGINFO &registration, int32_t state_id)
  {
    if ((registration.flags & VL_REG_MULTIVERSION) == 0)
      return state_id >= 0 ? kNotMultiversion : 0;
    if (state_id < 0)
      return kInvalidState;
    VL_ERROR_CODE status = sv_state_auto_lock(conn_, state_id, SV_STATE_LOCK_AUTO_SHARED);
    if (status != 0)
      return status;
    locked_ = true;
    state_.id = state_id;
    if ((status = state_get(conn_, state_id, 1, &state_)) != 0)
      return status;
    if (!state_user_has_access(conn_, &state_, SV_STATE_WRITE))
      return kNoPermission;
    if (state_.closing_time != 0)
      return kStateClosed;
    // The state's lineage as a subquery of literal ids.
    status = DB_state_lineage_string(conn_->dbms, &state_, nullptr, 0, &lineage_, 0, 0, 0);
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  // The lineage text of a multiversioned table's state; null otherwise.
  const char *lineage() const
  {
    return lineage_;
  }

private:
  Server_Connection *conn_;
  VL_STATEINFO state_{};
  char *lineage_ = nullptr;
  bool locked_ = false;
};

// A DBMS stream of the request's own, named as the connection's next
// stream would be (its id is not taken).
class LockStream
{
public:
  explicit LockStream(Server_Connection *conn)
  {
    char name[32];
    std::snprintf(name, sizeof name, "%d_%d", conn->vlm_id, conn->next_stream_id);
    status_ = DB_stream_init(&stream_, conn->dbms, conn->user_name, name, conn->stream_spec);
  }
  LockStream(const LockStream &) = delete;
  LockStream &operator=(const LockStream &) = delete;
  ~LockStream()
  {
    DB_stream_free(stream_);
    std::free(stream_);
  }
  VL_ERROR_CODE status() const
  {
    return status_ == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status_;
  }
  DB_STREAM *get() const
  {
    return stream_;
  }

private:
  DB_STREAM *stream_ = nullptr;
  VL_ERROR_CODE status_ = 0;
};

using LockChange = int32_t (*)(DB_STREAM *, int32_t, const int32_t *, int32_t, const char *,
                               int32_t *);

// Adds keep all or nothing; removals keep what was removed before a
// failure, only a failed commit rolls back.
VL_ERROR_CODE change_locks(Server_Connection *conn, const char *table, int32_t count,
                           const int32_t *row_ids, int32_t state_id, int32_t *failing_row, bool add)
{
  *failing_row = 0;
  if (conn->read_only)
    return conn->read_only_status;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  if (status != 0)
    return status;
  if ((status =
           check_registration(registration, add ? kUpdate | kInsert : kUpdate | kDelete, add)) != 0)
    return status;
  LockState state(conn);
  if ((status = state.open(registration, state_id)) != 0)
    return status;
  // Locks are added once per row, in row order.
  std::vector<int32_t> ids(row_ids, row_ids + (count > 0 ? count : 0));
  if (add) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  }
  LockStream stream(conn);
  if ((status = stream.status()) != 0)
    return status;
  const auto distinct = static_cast<int32_t>(ids.size());
  status =
      DB_row_lock_init(stream.get(), &registration, 0, 0, distinct, add ? kAddMode : kRemoveMode);
  if (status == 0)
    status = DB_trans_defwr_start(conn->dbms);
  const LockChange change = add ? DB_row_lock_add : DB_row_lock_remove_by_ids;
  if (status == 0) {
    const VL_ERROR_CODE changed =
        change(stream.get(), distinct, ids.data(), state_id, state.lineage(), failing_row);
    if (changed == 0 || !add) {
      status = DB_trans_def_commit(conn->dbms);
      if (status == 0) {
        if (changed != 0)
          conn->error = DB_stream_get_xerr(stream.get());
        return changed == VLS_NO_MEMORY_INTERNAL ? kNoMemory : changed;
      }
    } else {
      status = changed;
    }
  }
  DB_trans_updt_rollback(conn->dbms);
  conn->error = DB_stream_get_xerr(stream.get());
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

} // namespace

extern "C" {

VL_ERROR_CODE row_lock_add(Server_Connection *conn, const char *table, int32_t count,
                           const int32_t *row_ids, int32_t state_id, int32_t *failing_row)
{
  return change_locks(conn, table, count, row_ids, state_id, failing_row, true);
}

VL_ERROR_CODE row_lock_remove(Server_Connection *conn, const char *table, int32_t count,
                              const int32_t *row_ids, int32_t state_id, int32_t *failing_row)
{
  return change_locks(conn, table, count, row_ids, state_id, failing_row, false);
}

VL_ERROR_CODE row_lock_get_by_user(Server_Connection *conn, const char *table, const char *user,
                                   int32_t *count, int32_t **row_ids, char ***users)
{
  *count = 0;
  *row_ids = nullptr;
  *users = nullptr;
  VL_REGINFO registration{};
  VL_ERROR_CODE status = registration_get_by_name(conn->registry, table, &registration);
  if (status == 0)
    status = check_registration(registration, kSelect, false);
  if (status != 0)
    return status;
  LockStream stream(conn);
  if ((status = stream.status()) != 0)
    return status;
  status = DB_row_lock_init(stream.get(), &registration, 0, 0, kListCapacity, kListMode);
  if (status == 0) {
    status = user && *user
                 ? DB_row_lock_get_by_user(stream.get(), user, count, row_ids, users)
                 : DB_row_lock_get_where(stream.get(), "1 = 1", 1, 1, count, row_ids, users);
  }
  if (status != 0)
    conn->error = DB_stream_get_xerr(stream.get());
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

void row_lock_free_list(int32_t, int32_t *row_ids, char **users)
{
  // The names follow the pointers in the users' one allocation.
  std::free(users);
  std::free(row_ids);
}

// The mode is the DBMS stream's; the registration a query set up on the
// stream is readied for it when it allows row locks.
VL_ERROR_CODE row_lock_set_stream(Server_Stream *stream, int32_t mask)
{
  int32_t fetch_only = 0;
  VL_ERROR_CODE status = DB_stream_set_rowlocking(stream->dbms_stream, mask, &fetch_only);
  if (status != 0)
    return status;
  stream->lock_only = fetch_only;
  int32_t reason = 0;
  if (!DB_row_lock_is_enable(&stream->registration, &reason))
    return 0;
  status = DB_row_lock_init(stream->dbms_stream, &stream->registration, 1, -1, 0, mask);
  if (status != 0)
    stream->error = DB_stream_get_xerr(stream->dbms_stream);
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

} // extern "C"
