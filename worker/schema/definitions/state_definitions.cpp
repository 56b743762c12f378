// State definitions written through the server package, each stamping the
// lineage it changed.
#include <ctime>

#include "main/svr_funcs.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/versioned_definitions.h"
#include "vlm_dbversions.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"

namespace
{

using definitions::finish_write;

constexpr int16_t kExclusiveStateLock = 3;

VL_STATEINFO folded_copy(Server_Connection *conn, const VL_STATEINFO *state)
{
  VL_STATEINFO copy = *state;
  definitions::fold_name(conn, copy.owner, sizeof copy.owner);
  return copy;
}

struct LockSearch {
  int32_t state_id;
};

// Stops (0) at this connection's exclusive lock on the state.
int32_t stop_at_exclusive_lock(const SM_STATE_LOCK_NODE *node, void *context)
{
  const auto *search = static_cast<const LockSearch *>(context);
  return node->state_id == search->state_id && node->lock_type == kExclusiveStateLock ? 0 : 1;
}

} // namespace

extern "C" {

VL_ERROR_CODE Hub_State_Insert_Def(Server_Connection *conn, const VL_STATEINFO *state,
                                   int32_t *state_id, int32_t *lineage_name, uint32_t *time)
{
  VL_STATEINFO copy = folded_copy(conn, state);
  *state_id = 0;
  time_t created = 0;
  VL_ERROR_CODE status =
      DB_sp_states_def_insert(conn->dbms, &copy, state_id, lineage_name, &created);
  if (status == 0) {
    *time = static_cast<uint32_t>(created);
    status = SM_lineage_set_last_modified(conn->sm_server, *lineage_name, created);
  }
  return finish_write(conn, status);
}

VL_ERROR_CODE Hub_State_Update_Def(Server_Connection *conn, const VL_STATEINFO *state,
                                   uint32_t *time, uint32_t *procedure_time)
{
  VL_STATEINFO copy = folded_copy(conn, state);
  time_t recorded = 0;
  VL_ERROR_CODE status = DB_sp_states_def_update(conn->dbms, &copy, &recorded);
  if (status == 0) {
    // A reopened state records no time: the change is stamped now.
    if (recorded == 0)
      recorded = std::time(nullptr);
    *procedure_time = static_cast<uint32_t>(recorded);
    *time = *procedure_time;
    status = SM_lineage_set_last_modified(conn->sm_server, state->lineage_name, recorded);
  }
  return finish_write(conn, status);
}

VL_ERROR_CODE Hub_State_New_Edit(Server_Connection *conn, const VL_STATEINFO *state,
                                 int32_t *state_id, int32_t *lineage_name, uint32_t *time)
{
  VL_STATEINFO copy = folded_copy(conn, state);
  time_t created = 0;
  VL_ERROR_CODE status = DB_sp_states_new_edit(conn->dbms, &copy, state_id, lineage_name, &created);
  if (status == 0) {
    *time = static_cast<uint32_t>(created);
    conn->in_user_transaction = 0;
    status = start_transaction(conn);
    LockSearch search{state->id};
    if (status == 0 && state->lineage_name == *lineage_name &&
        SM_state_locks_scan_local(conn->sm_server, stop_at_exclusive_lock, &search) == 0) {
      status = SM_lineage_set_last_modified(conn->sm_server, *lineage_name, created);
    }
  }
  return finish_write(conn, status);
}

} // extern "C"
