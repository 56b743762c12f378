// Creating, opening, closing and locking states and new edit states.
// Merging, compressing, trimming and removing live in files of their own.
#include "streams/versions/states.h"
#include "streams/writes/row_writes.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "main/server_connection.h"
#include "schema/definitions/versioned_definitions.h"
#include "streams/versions/lineage_data.h"
#include "streams/versions/state_cache.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kNoPermission = -25;
constexpr VL_ERROR_CODE kHasChildren = -175;
constexpr VL_ERROR_CODE kParentOpen = -176;

// An automatic lock held for the time of one operation.
class AutoStateLock
{
public:
  AutoStateLock(Server_Connection *conn, int32_t state_id, int32_t type)
      : conn_(conn), state_id_(state_id), status_(sv_state_auto_lock(conn, state_id, type))
  {
  }
  ~AutoStateLock()
  {
    release();
  }
  AutoStateLock(const AutoStateLock &) = delete;
  AutoStateLock &operator=(const AutoStateLock &) = delete;
  VL_ERROR_CODE status() const
  {
    return status_;
  }
  void release()
  {
    if (status_ == 0 && !released_)
      sv_state_auto_unlock(conn_, state_id_);
    released_ = true;
  }

private:
  Server_Connection *conn_;
  int32_t state_id_;
  VL_ERROR_CODE status_;
  bool released_ = false;
};

// A state record whose lineage goes with it.
struct OwnedState {
  VL_STATEINFO state{};
  ~OwnedState()
  {
    std::free(state.lineage);
  }
};

bool read_only(const Server_Connection *conn)
{
  return conn->read_only != 0;
}

// Closing (closed 1) or reopening (0) a state.
VL_ERROR_CODE set_closing(Server_Connection *conn, int32_t state_id, bool closed)
{
  if (read_only(conn))
    return conn->read_only_status;
  AutoStateLock lock(conn, state_id, SV_STATE_LOCK_AUTO_EXCLUSIVE);
  if (lock.status() != 0)
    return lock.status();
  OwnedState s;
  if (const VL_ERROR_CODE status = state_get(conn, state_id, 0, &s.state); status != 0)
    return status;
  if (!state_user_has_access(conn, &s.state, SV_STATE_WRITE))
    return kNoPermission;
  if ((s.state.closing_time != 0) == closed)
    return 0;
  if (!closed) {
    const VL_ERROR_CODE children = sv_state_has_children(conn, state_id);
    if (children != 0)
      return children == 1 ? kHasChildren : children;
  }
  s.state.closing_time = closed ? static_cast<uint32_t>(std::time(nullptr)) : 0;
  uint32_t time = 0, recorded = 0;
  const VL_ERROR_CODE status = Hub_State_Update_Def(conn, &s.state, &time, &recorded);
  lock.release();
  if (status != 0)
    return status;
  if (closed)
    s.state.closing_time = time;
  return state_cache_touch(conn, &s.state, time);
}

// The new record as a child of the parent: the current user's, the
// parent's lineage with the parent's id appended.
VL_ERROR_CODE make_child(Server_Connection *conn, const VL_STATEINFO &parent, VL_STATEINFO *state)
{
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  std::snprintf(state->owner, sizeof state->owner, "%s", user);
  std::free(state->lineage);
  state->lineage = nullptr;
  if (const VL_ERROR_CODE status = sv_lineage_child(&parent, &state->lineage); status != 0)
    return status;
  state->lineage_length = parent.lineage_length + 1;
  state->lineage_name = parent.lineage_name;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE state_close(Server_Connection *conn, int32_t state_id)
{
  return set_closing(conn, state_id, true);
}

VL_ERROR_CODE state_open(Server_Connection *conn, int32_t state_id)
{
  return set_closing(conn, state_id, false);
}

VL_ERROR_CODE state_lock(Server_Connection *conn, int32_t state_id, int32_t lock_type)
{
  if (read_only(conn))
    return lock_type % 2 == 1 ? conn->read_only_status : 0;
  OwnedState s;
  if (const VL_ERROR_CODE status = state_get(conn, state_id, 0, &s.state); status != 0)
    return status;
  return sv_dbms_status(SM_state_lock_add(conn->sm_server, state_id, lock_type));
}

VL_ERROR_CODE state_unlock(Server_Connection *conn, int32_t state_id)
{
  if (read_only(conn))
    return 0;
  return sv_dbms_status(SM_state_lock_delete(conn->sm_server, state_id, 0, 0));
}

VL_ERROR_CODE state_create(Server_Connection *conn, VL_STATEINFO *state, int32_t parent_id)
{
  if (read_only(conn))
    return conn->read_only_status;
  AutoStateLock lock(conn, parent_id, SV_STATE_LOCK_AUTO_SHARED);
  if (lock.status() != 0)
    return lock.status();
  OwnedState parent;
  if (const VL_ERROR_CODE status = state_get(conn, parent_id, 1, &parent.state); status != 0)
    return status;
  if (parent.state.closing_time == 0)
    return kParentOpen;
  if (const VL_ERROR_CODE status = make_child(conn, parent.state, state); status != 0)
    return status;
  const VL_ERROR_CODE status =
      Hub_State_Insert_Def(conn, state, &state->id, &state->lineage_name, &state->creation_time);
  lock.release();
  if (status != 0)
    return status;
  S_note_new_state(conn, state->id);
  return state_cache_put(conn, state, state->creation_time);
}

VL_ERROR_CODE state_new_edit(Server_Connection *conn, VL_STATEINFO *state, int32_t parent_id)
{
  if (read_only(conn))
    return conn->read_only_status;
  auto shared = std::make_unique<AutoStateLock>(conn, parent_id, SV_STATE_LOCK_AUTO_SHARED);
  if (shared->status() != 0)
    return shared->status();
  OwnedState parent;
  if (const VL_ERROR_CODE status = state_get(conn, parent_id, 1, &parent.state); status != 0)
    return status;
  const bool open = parent.state.closing_time == 0;
  std::unique_ptr<AutoStateLock> lock = std::move(shared);
  if (open) {
    lock.reset();
    lock = std::make_unique<AutoStateLock>(conn, parent_id, SV_STATE_LOCK_AUTO_EXCLUSIVE);
    if (lock->status() != 0)
      return lock->status();
  }
  if (!state_user_has_access(conn, &parent.state, open ? SV_STATE_WRITE : SV_STATE_READ))
    return kNoPermission;
  if (const VL_ERROR_CODE status = make_child(conn, parent.state, state); status != 0)
    return status;
  state->id = parent_id;
  int32_t new_id = 0, new_lineage = 0;
  uint32_t created = 0;
  VL_ERROR_CODE status = Hub_State_New_Edit(conn, state, &new_id, &new_lineage, &created);
  if (status == 0) {
    state->id = new_id;
    state->lineage_name = new_lineage;
    state->creation_time = created;
  }
  if (status == 0)
    status =
        sv_dbms_status(SM_state_lock_record(conn->sm_server, state->id, SV_STATE_LOCK_EXCLUSIVE));
  lock.reset();
  if (status != 0)
    return status;
  S_note_new_state(conn, state->id);
  return state_cache_put(conn, state, state->creation_time);
}

} // extern "C"
