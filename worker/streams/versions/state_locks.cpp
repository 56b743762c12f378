// Automatic state locks, the connection's local lock list and lineage
// times, through the connection's server cache.
#include "streams/versions/state_locks.h"

#include <ctime>

#include "main/server_connection.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr VL_ERROR_CODE kStateInUse = -191;

int32_t continue_unless_state(const SM_STATE_LOCK_NODE *node, void *context)
{
  return node->state_id == *static_cast<const int32_t *>(context) ? 0 : 1;
}

} // namespace

extern "C" {

VL_ERROR_CODE sv_state_auto_lock(Server_Connection *conn, int32_t state_id, int32_t lock_type)
{
  const VL_ERROR_CODE status = SM_state_lock_add(conn->sm_server, state_id, lock_type);
  return status == kLockConflict ? kStateInUse : sv_dbms_status(status);
}

void sv_state_auto_unlock(Server_Connection *conn, int32_t state_id)
{
  SM_state_lock_delete(conn->sm_server, state_id, 1, 0);
}

int32_t do_we_have_this_state_locked(Server_Connection *conn, int32_t state_id)
{
  if (!conn->sm_server)
    return 0;
  return SM_state_locks_scan_local(conn->sm_server, continue_unless_state, &state_id) == 0 ? 1 : 0;
}

VL_ERROR_CODE sv_lineage_time(Server_Connection *conn, int32_t lineage_name, uint32_t *time)
{
  time_t stamp = 0;
  const VL_ERROR_CODE status = SM_lineage_read_last_modified(conn->sm_server, lineage_name, &stamp);
  *time = static_cast<uint32_t>(stamp);
  return sv_dbms_status(status);
}

uint32_t sv_lineage_confirmation(uint32_t read_at, uint32_t lineage_time)
{
  return read_at > lineage_time ? lineage_time : 0;
}

int32_t sv_lineage_unchanged(uint32_t recorded, uint32_t confirmed, uint32_t current)
{
  return current < recorded || (current == recorded && confirmed == current) ? 1 : 0;
}

uint32_t sv_now(void)
{
  return static_cast<uint32_t>(std::time(nullptr));
}

VL_ERROR_CODE sv_dbms_status(VL_ERROR_CODE status)
{
  return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
}

} // extern "C"
