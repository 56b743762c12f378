// The connection's state locks: the local list before the lock rows.
#include "core/instance.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_smlocks.h"

namespace
{

bool is_automatic(int32_t type)
{
  return type == VL_STATE_SHARED_AUTOLOCK || type == VL_STATE_EXCLUSIVE_AUTOLOCK;
}

// Odd types are exclusive.
bool is_exclusive(int32_t type)
{
  return (type & 1) != 0;
}

bool is_kind(const SM_STATE_LOCK_NODE &node, int32_t state_id, bool automatic)
{
  return node.state_id == state_id && is_automatic(node.lock_type) == automatic;
}

} // namespace

extern "C" {

VL_ERROR_CODE SM_state_lock_add(SM_SERVER *server, int32_t state_id, int32_t lock_type)
{
  if (server->no_locking)
    return 0;
  std::forward_list<SM_STATE_LOCK_NODE> one;
  if (int32_t status = sm_lock_node_make(
          SM_STATE_LOCK_NODE{server->vlm_id, state_id, static_cast<int16_t>(lock_type), 0}, &one);
      status != 0) {
    return status;
  }
  auto &list = server->locks.states;
  if (is_automatic(lock_type)) {
    for (const SM_STATE_LOCK_NODE &node : list) {
      if (node.state_id != state_id || !(is_exclusive(node.lock_type) ||
                                         is_exclusive(node.lock_type) == is_exclusive(lock_type)))
        continue;
      // Covered: kept without a row under a manual lock, dropped under an
      // automatic one.
      if (!is_automatic(node.lock_type))
        sm_lock_node_push(&list, &one);
      return 0;
    }
  }
  if (int32_t status = DBS_state_lock_add(server->instance, server->vlm_id, state_id, lock_type);
      status != 0) {
    return status;
  }
  if (!is_automatic(lock_type)) {
    sm_lock_nodes_remove(
        &list, [&](const SM_STATE_LOCK_NODE &n) { return is_kind(n, state_id, false); }, false);
  }
  one.front().in_table = 1;
  sm_lock_node_push(&list, &one);
  return 0;
}

VL_ERROR_CODE SM_state_lock_delete(SM_SERVER *server, int32_t state_id, int32_t automatic, int32_t)
{
  if (server->no_locking)
    return 0;
  return sm_lock_release(
      &server->locks.states, automatic != 0,
      [&](const SM_STATE_LOCK_NODE &n, bool kind) { return is_kind(n, state_id, kind); },
      [&](const SM_STATE_LOCK_NODE &n) {
        return DBS_state_lock_add(server->instance, n.vlm_id, state_id, n.lock_type);
      },
      [&] {
        return DBS_state_lock_delete(server->instance, server->vlm_id, state_id,
                                     automatic != 0 ? 1 : 0);
      });
}

VL_ERROR_CODE SM_state_lock_record(SM_SERVER *server, int32_t state_id, int32_t lock_type)
{
  std::forward_list<SM_STATE_LOCK_NODE> one;
  if (int32_t status = sm_lock_node_make(
          SM_STATE_LOCK_NODE{server->vlm_id, state_id, static_cast<int16_t>(lock_type), 1}, &one);
      status != 0) {
    return status;
  }
  sm_lock_node_push(&server->locks.states, &one);
  return 0;
}

VL_ERROR_CODE SM_state_locks_delete_user(SM_SERVER *server, int32_t vlm_id)
{
  if (server->no_locking)
    return 0;
  const int32_t status = DBS_state_lock_delete_user(server->instance, vlm_id);
  if (status == 0 && vlm_id == server->vlm_id)
    server->locks.states.clear();
  return status;
}

int32_t SM_state_locks_scan_local(SM_SERVER *server, SM_STATE_NODE_VISITOR visitor, void *context)
{
  int32_t answer = 1;
  for (const SM_STATE_LOCK_NODE &node : server->locks.states) {
    answer = visitor(&node, context);
    if (answer == 0)
      return 0;
  }
  return answer;
}

int32_t SM_state_is_marked(SM_SERVER *server, int32_t state_id)
{
  int32_t marked = 0;
  return DBS_state_is_marked(server->instance, state_id, &marked) == 0 && marked ? 1 : 0;
}

} // extern "C"
