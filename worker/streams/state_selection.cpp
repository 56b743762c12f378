// Choosing, following, locking and checking a stream's states.
#include "streams/state_selection.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "core/state_filter.h"
#include "main/server_connection.h"
#include "streams/versions/state_locks.h"
#include "streams/versions/state_reads.h"
#include "streams/versions/states.h"
#include "streams/versions/versions.h"
#include "vlm_dbstream.h"

namespace
{

constexpr VL_ERROR_CODE kInvalidParameter = -66;
constexpr VL_ERROR_CODE kNoPermission = -25;
constexpr VL_ERROR_CODE kNeedsState = -187;
constexpr VL_ERROR_CODE kClosedState = -395;
constexpr int32_t kUnversionedWrites = 0x8000;
constexpr int32_t kClosedStateRelease = 89001;
constexpr int32_t kLargestDifferenceKind = 10;

int32_t default_state(const Server_Connection *conn)
{
  return conn->sm_server
             ? static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_DEFAULT_STATE_ID))
             : 0;
}

// The lineage's time now: the recorded one while this connection holds a
// lock on the state.
VL_ERROR_CODE current_time(Server_Connection *conn, const SV_STATE_SELECTION &selection,
                           uint32_t *time)
{
  if (do_we_have_this_state_locked(conn, selection.state.id)) {
    *time = selection.lineage_time;
    return 0;
  }
  return sv_lineage_time(conn, selection.state.lineage_name, time);
}

// 1 when the selection's record is still its state's: the lineage
// unchanged since it was read, or the state locked by this connection.
bool current(Server_Connection *conn, const SV_STATE_SELECTION &selection, uint32_t time)
{
  return do_we_have_this_state_locked(conn, selection.state.id) ||
         sv_lineage_unchanged(selection.lineage_time, selection.confirmed, time);
}

// 1 when the selection holds the state with its lineage unchanged, 0
// when it must be read, or the time read's failure.
VL_ERROR_CODE still_valid(Server_Connection *conn, const SV_STATE_SELECTION &selection,
                          int32_t state_id)
{
  if (!selection.state.lineage || selection.state.id != state_id)
    return 0;
  uint32_t time = 0;
  if (const VL_ERROR_CODE status = current_time(conn, selection, &time); status != 0)
    return status;
  return current(conn, selection, time) ? 1 : 0;
}

// The lineage time of a record read from read_at on.
void record_time(SV_STATE_SELECTION &selection, uint32_t time, uint32_t read_at)
{
  selection.lineage_time = time;
  selection.confirmed = sv_lineage_confirmation(read_at, time);
}

void replace_state(SV_STATE_SELECTION &selection, VL_STATEINFO &state)
{
  std::free(selection.state.lineage);
  selection.state = state;
  state.lineage = nullptr;
}

void deactivate(SV_STATE_SELECTION &selection)
{
  selection.active = 0;
  std::free(selection.state.lineage);
  selection.state.lineage = nullptr;
}

// Reads the selection's state again into it; the selection becomes
// inactive when that fails.
VL_ERROR_CODE reread(Server_Connection *conn, SV_STATE_SELECTION &selection)
{
  if (selection.state.id == SV_DEFAULT_STATE)
    selection.state.id = default_state(conn);
  VL_STATEINFO state{};
  if (const VL_ERROR_CODE status = state_get(conn, selection.state.id, 1, &state); status != 0) {
    deactivate(selection);
    return status;
  }
  replace_state(selection, state);
  return 0;
}

// The state id the DEFAULT version points at now, read from the version
// when the server cache still names the state the selection took.
int32_t checked_default(Server_Connection *conn, const SV_STATE_SELECTION &selection)
{
  const int32_t cached = default_state(conn);
  if (cached != selection.state.id)
    return cached;
  VL_VERSIONINFO version{};
  return version_get(conn, "VLM.DEFAULT", &version) == 0 ? version.state_id : 0;
}

VL_ERROR_CODE take_auto_lock(Server_Stream *stream, SV_STATE_SELECTION &selection)
{
  Server_Connection *conn = stream->connection;
  if (!conn->state_auto_locking)
    return 0;
  if (const VL_ERROR_CODE status =
          sv_state_auto_lock(conn, selection.state.id, 4 /* automatic shared */);
      status != 0)
    return status;
  selection.lock_held = 1;
  return 0;
}

void release_auto_lock(Server_Stream *stream, SV_STATE_SELECTION &selection)
{
  if (selection.active && selection.lock_held && stream->connection->state_auto_locking)
    sv_state_auto_unlock(stream->connection, selection.state.id);
  selection.lock_held = 0;
}

// The primary selection's part of locking.
VL_ERROR_CODE refresh_primary(Server_Stream *stream)
{
  Server_Connection *conn = stream->connection;
  SV_STATE_SELECTION &primary = stream->primary;
  int32_t target = 0;
  bool targeted = false;
  if (primary.refresh_mode == SV_STATE_CHECK_DEFAULT && conn->state_caching) {
    target = checked_default(conn, primary);
    if (target == 0) {
      deactivate(primary);
      return 0;
    }
    targeted = true;
    primary.refresh_mode = SV_STATE_FOLLOW_DEFAULT;
  }
  if (primary.refresh_mode != SV_STATE_FOLLOW_DEFAULT)
    return 0;
  if (!targeted)
    target = default_state(conn);
  VL_STATEINFO state{};
  uint32_t time = 0;
  const uint32_t read_at = sv_now();
  if (const VL_ERROR_CODE status = state_with_tlm_get(conn, target, 1, &state, &time);
      status != 0) {
    deactivate(primary);
    return status;
  }
  if (primary.state.lineage && state.id == primary.state.id &&
      state.lineage_length == primary.state.lineage_length)
    std::free(state.lineage);
  else
    replace_state(primary, state);
  record_time(primary, time, read_at);
  primary.refresh_mode = SV_STATE_CHECK_DEFAULT;
  return 0;
}

VL_ERROR_CODE refresh_difference(Server_Stream *stream)
{
  Server_Connection *conn = stream->connection;
  SV_STATE_SELECTION &difference = stream->difference;
  if (difference.refresh_mode == SV_STATE_CHECK_DEFAULT && conn->state_caching) {
    difference.state.id = checked_default(conn, difference);
    difference.refresh_mode = SV_STATE_FOLLOW_DEFAULT;
  } else if (difference.refresh_mode == SV_STATE_FOLLOW_DEFAULT &&
             difference.state.id == SV_DEFAULT_STATE) {
    difference.state.id = default_state(conn);
  }
  if (difference.refresh_mode != SV_STATE_FOLLOW_DEFAULT)
    return 0;
  if (const VL_ERROR_CODE status = reread(conn, difference); status != 0)
    return status;
  difference.refresh_mode = SV_STATE_CHECK_DEFAULT;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE set_state(Server_Stream *stream, int32_t a, int32_t b, int32_t kind)
{
  if (kind < 0 || kind > kLargestDifferenceKind)
    return kInvalidParameter;
  Server_Connection *conn = stream->connection;
  const bool a_given = a != SV_DEFAULT_STATE;
  const bool b_given = kind != 0 && b != SV_DEFAULT_STATE;
  bool read_a = a_given, read_b = b_given;
  if (a_given) {
    VL_ERROR_CODE held = still_valid(conn, stream->primary, a);
    if (held == 0 && kind != 0) {
      held = still_valid(conn, stream->difference, a);
      if (held == 1)
        std::swap(stream->primary, stream->difference);
    }
    if (held < 0)
      return held;
    read_a = held == 0;
  }
  if (b_given) {
    const VL_ERROR_CODE held = still_valid(conn, stream->difference, b);
    if (held < 0)
      return held;
    read_b = held == 0;
  }
  VL_STATEINFO state_a{}, state_b{};
  uint32_t time_a = 0, time_b = 0;
  const uint32_t read_at = sv_now();
  if (read_a) {
    if (const VL_ERROR_CODE status = state_with_tlm_get(conn, a, 1, &state_a, &time_a);
        status != 0)
      return status;
  }
  if (read_b) {
    if (const VL_ERROR_CODE status = state_with_tlm_get(conn, b, 1, &state_b, &time_b);
        status != 0) {
      std::free(state_a.lineage);
      return status;
    }
  }
  if ((read_a && !state_user_has_access(conn, &state_a, SV_STATE_READ)) ||
      (read_b && !state_user_has_access(conn, &state_b, SV_STATE_READ))) {
    std::free(state_a.lineage);
    std::free(state_b.lineage);
    return kNoPermission;
  }
  if (stream->primary.active && read_a)
    stream_unlock_filter_state(stream);
  if (!b_given)
    deactivate(stream->difference);
  stream->difference_kind = 0;
  struct Choice {
    SV_STATE_SELECTION &selection;
    bool given, read;
    int32_t id;
    VL_STATEINFO &state;
    uint32_t time;
  };
  const Choice choices[] = {{stream->primary, a_given, read_a, a, state_a, time_a},
                            {stream->difference, b_given, read_b, b, state_b, time_b}};
  for (const Choice &choice : choices) {
    if (&choice.selection == &stream->difference && kind == 0)
      break;
    choice.selection.active = 1;
    if (!choice.given) {
      choice.selection.refresh_mode = SV_STATE_FOLLOW_DEFAULT;
      choice.selection.state.id = default_state(conn);
      continue;
    }
    choice.selection.refresh_mode = SV_STATE_FIXED;
    if (choice.read) {
      replace_state(choice.selection, choice.state);
      record_time(choice.selection, choice.time, read_at);
    }
  }
  stream->difference_kind = kind;
  return 0;
}

VL_ERROR_CODE stream_lock_filter_state(Server_Stream *stream)
{
  if (!stream->primary.active)
    return 0;
  if (const VL_ERROR_CODE status = refresh_primary(stream); status != 0)
    return status;
  if (!stream->primary.active)
    return 0;
  if (const VL_ERROR_CODE status = take_auto_lock(stream, stream->primary); status != 0)
    return status;
  if (!stream->difference.active)
    return 0;
  VL_ERROR_CODE status = refresh_difference(stream);
  if (status == 0)
    status = take_auto_lock(stream, stream->difference);
  if (status != 0)
    release_auto_lock(stream, stream->primary);
  return status;
}

void stream_unlock_filter_state(Server_Stream *stream)
{
  release_auto_lock(stream, stream->primary);
  release_auto_lock(stream, stream->difference);
}

VL_ERROR_CODE user_state_read_access(Server_Stream *stream)
{
  Server_Connection *conn = stream->connection;
  if (!stream->primary.active)
    return 0;
  if (!conn->state_caching) {
    for (SV_STATE_SELECTION *selection : {&stream->primary, &stream->difference}) {
      if (!selection->active)
        continue;
      if (const VL_ERROR_CODE status = reread(conn, *selection); status != 0)
        return status;
    }
  }
  // Every user may read every state.
  return state_user_has_access(conn, &stream->primary.state, SV_STATE_READ) ? 0 : kNoPermission;
}

VL_ERROR_CODE user_state_write_access(Server_Stream *stream, int32_t allow_unversioned)
{
  Server_Connection *conn = stream->connection;
  SV_STATE_SELECTION &primary = stream->primary;
  const bool unversioned_ok =
      (stream->registration_flags & kUnversionedWrites) != 0 && allow_unversioned != 0;
  if (!primary.active || primary.state.id == 0)
    return unversioned_ok ? 0 : kNeedsState;
  uint32_t time = 0;
  if (const VL_ERROR_CODE status = current_time(conn, primary, &time); status != 0)
    return status;
  if (!current(conn, primary, time) || !conn->state_caching) {
    const uint32_t read_at = sv_now();
    if (const VL_ERROR_CODE status = reread(conn, primary); status != 0)
      return status;
    record_time(primary, time, read_at);
  }
  if (!state_user_has_access(conn, &primary.state, SV_STATE_WRITE))
    return kNoPermission;
  if (unversioned_ok || primary.state.closing_time == 0)
    return 0;
  return conn->peer_release > kClosedStateRelease ? kClosedState : kNoPermission;
}

void state_select_free(Server_Stream *stream)
{
  if (StateFilter *filter = stream->state_select) {
    DB_stream_forget_state_filter(stream->dbms_stream, filter);
    for (char *text : {filter->lineage_list, filter->diff_lineage_list, filter->sublineage_list,
                       filter->diff_sublineage_list, filter->common_lineage_list})
      std::free(text);
    for (int32_t i = 0; filter->tables && i < filter->table_count; ++i) {
      for (int16_t c = 0; filter->tables[i].columns && c < filter->tables[i].column_count; ++c)
        std::free(filter->tables[i].columns[c]);
      std::free(filter->tables[i].columns);
    }
    std::free(filter->tables);
    std::free(filter->logfile);
    std::free(filter);
    stream->state_select = nullptr;
  }
  stream_unlock_filter_state(stream);
}

} // extern "C"
