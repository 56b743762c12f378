// State definitions written through the server package, each stamping the
// lineage it changed.
#include <ctime>
#include <initializer_list>

#include "main/svr_funcs.h"
#include "schema/definitions/definition_writes.h"
#include "schema/definitions/versioned_definitions.h"
#include "vlm_dbtrans.h"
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

// The package committed the definition; the lineage's stamp, written
// after it, is committed too (outside a user transaction): held open it
// would keep every other connection's stamp of the lineage waiting.
VL_ERROR_CODE committed_stamp(Server_Connection *conn, VL_ERROR_CODE status)
{
  return status == 0 ? DB_trans_updt_commit(conn->dbms) : status;
}

// Stamps the lineages a deletion changed (-1 for none), now.
VL_ERROR_CODE stamp_lineages(Server_Connection *conn, int32_t first, int32_t second)
{
  const time_t now = std::time(nullptr);
  VL_ERROR_CODE status = 0;
  for (const int32_t lineage : {first, second}) {
    if (status == 0 && lineage >= 0)
      status = SM_lineage_set_last_modified(conn->sm_server, lineage, now);
  }
  return status;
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
  return finish_write(conn, committed_stamp(conn, status));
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
  return finish_write(conn, committed_stamp(conn, status));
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

VL_ERROR_CODE Hub_State_Delete_Def(Server_Connection *conn, const int32_t *state_ids, int32_t count,
                                   int32_t lineage_name, int32_t second_lineage_name)
{
  VL_ERROR_CODE status = DB_sp_states_def_delete(conn->dbms, state_ids, count);
  if (status == 0)
    status = stamp_lineages(conn, lineage_name, second_lineage_name);
  return finish_write(conn, committed_stamp(conn, status));
}

VL_ERROR_CODE Hub_State_Trim_Lineage(Server_Connection *conn, const int32_t *chain, int32_t count,
                                     int32_t low_lineage_name, int32_t high_lineage_name,
                                     int32_t kept_state, int32_t high_state)
{
  VL_ERROR_CODE status =
      DB_sp_states_def_trim_lineage(conn->dbms, chain, count, kept_state, high_state);
  if (status == 0)
    status = stamp_lineages(conn, low_lineage_name, high_lineage_name);
  return finish_write(conn, committed_stamp(conn, status));
}

} // extern "C"
