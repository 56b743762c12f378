// The per-connection state cache over the connection's and the streams'
// state selections.
#include "streams/versions/state_cache.h"

#include <cstdlib>
#include <vector>

#include "main/server_connection.h"
#include "streams/versions/lineage_data.h"
#include "streams/versions/state_locks.h"
#include "vlm_dbversions.h"

namespace
{

// The look-up slots: the connection's own, then each stream's primary.
template <typename Visit>
void each_lookup_slot(Server_Connection *conn, Visit visit)
{
  if (!visit(conn->state_slot))
    return;
  for (Server_Stream *at = conn->streams; at; at = at->next)
    if (!visit(at->primary))
      return;
}

// Every selection holding the state, the streams' difference selections
// included.
template <typename Visit>
void each_holder(Server_Connection *conn, int32_t state_id, Visit visit)
{
  auto holds = [state_id](const SV_STATE_SELECTION &slot) {
    return slot.active && slot.state.id == state_id;
  };
  if (holds(conn->state_slot))
    visit(conn->state_slot);
  for (Server_Stream *at = conn->streams; at; at = at->next) {
    if (holds(at->primary))
      visit(at->primary);
    if (holds(at->difference))
      visit(at->difference);
  }
}

// A slot whose lineage changed last in the second it was filled may miss
// a change made later in that second: once the second is over, the state
// is read again into it. False when it cannot be confirmed (a state gone,
// the second not over).
bool confirm(Server_Connection *conn, SV_STATE_SELECTION &slot, uint32_t current)
{
  const uint32_t read_at = sv_now();
  if (read_at <= current)
    return false;
  VL_STATEINFO state{};
  if (DB_state_get_by_id(conn->dbms, slot.state.id, 1, &state) != 0)
    return false;
  std::free(slot.state.lineage);
  slot.state = state;
  slot.confirmed = sv_lineage_confirmation(read_at, current);
  return true;
}

} // namespace

extern "C" {

int32_t state_cache_lookup(Server_Connection *conn, int32_t state_id, int32_t with_lineage,
                           VL_STATEINFO *state, uint32_t *time)
{
  if (state_id == 0)
    return 0;
  int32_t hit = 0;
  each_lookup_slot(conn, [&](SV_STATE_SELECTION &slot) {
    if (!slot.active || slot.state.id != state_id || !slot.state.lineage ||
        slot.state.lineage_name == 0)
      return true;
    uint32_t current = slot.lineage_time;
    if (!do_we_have_this_state_locked(conn, state_id)) {
      if (sv_lineage_time(conn, slot.state.lineage_name, &current) != 0)
        return false;
      if (slot.lineage_time < current)
        return true;
      if (!sv_lineage_unchanged(slot.lineage_time, slot.confirmed, current) &&
          !confirm(conn, slot, current))
        return false;
    }
    if (sv_state_copy(&slot.state, with_lineage, state) != 0)
      return false;
    if (time)
      *time = current;
    hit = 1;
    return false;
  });
  return hit;
}

VL_ERROR_CODE state_cache_put(Server_Connection *conn, const VL_STATEINFO *state, uint32_t time)
{
  unsigned char *lineage = nullptr;
  if (const VL_ERROR_CODE status = sv_lineage_copy(state->lineage, &lineage); status != 0)
    return status;
  SV_STATE_SELECTION &slot = conn->state_slot;
  std::free(slot.state.lineage);
  slot.state = *state;
  slot.state.creation_time = time;
  slot.state.lineage = lineage;
  slot.lineage_time = time;
  slot.confirmed = 0;
  slot.lock_held = 0;
  slot.refresh_mode = SV_STATE_FIXED;
  slot.active = 1;
  return 0;
}

VL_ERROR_CODE state_cache_touch(Server_Connection *conn, const VL_STATEINFO *state, uint32_t time)
{
  each_holder(conn, state->id, [&](SV_STATE_SELECTION &slot) {
    slot.lineage_time = time;
    slot.confirmed = 0;
    slot.state.closing_time = state->closing_time;
  });
  return 0;
}

VL_ERROR_CODE state_cache_drop(Server_Connection *conn, int32_t state_id)
{
  each_holder(conn, state_id, [](SV_STATE_SELECTION &slot) {
    slot.active = 0;
    slot.state.id = -1;
    std::free(slot.state.lineage);
    slot.state.lineage = nullptr;
  });
  return 0;
}

} // extern "C"
