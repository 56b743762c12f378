// The connection's table locks and its object locks (which have no local
// list).
#include "core/instance.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_smlocks.h"

extern "C" {

VL_ERROR_CODE SM_table_lock_add(SM_SERVER *server, int32_t registration_id, int32_t lock_type)
{
  if (server->no_locking)
    return 0;
  auto &list = server->locks.tables;
  for (SmTableLockNode &node : list) {
    if (node.registration_id != registration_id)
      continue;
    if (node.lock_type == lock_type)
      return 0;
    const int32_t old_type = node.lock_type;
    node.lock_type = lock_type;
    const int32_t status =
        DBS_table_lock_add(server->instance, server->vlm_id, registration_id, lock_type);
    if (status != 0)
      node.lock_type = old_type;
    return status;
  }
  std::forward_list<SmTableLockNode> one;
  if (int32_t status = sm_lock_node_make(SmTableLockNode{registration_id, lock_type}, &one);
      status != 0) {
    return status;
  }
  if (int32_t status =
          DBS_table_lock_add(server->instance, server->vlm_id, registration_id, lock_type);
      status != 0) {
    return status;
  }
  sm_lock_node_push(&list, &one);
  return 0;
}

VL_ERROR_CODE SM_table_lock_delete(SM_SERVER *server, int32_t registration_id)
{
  if (server->no_locking)
    return 0;
  const int32_t status = DBS_table_lock_delete(server->instance, server->vlm_id, registration_id);
  if (status == 0) {
    sm_lock_nodes_remove(
        &server->locks.tables,
        [&](const SmTableLockNode &n) { return n.registration_id == registration_id; }, false);
  }
  return status;
}

VL_ERROR_CODE SM_table_locks_delete_user(SM_SERVER *server, int32_t vlm_id)
{
  if (server->no_locking)
    return 0;
  const int32_t status = DBS_table_lock_delete_user(server->instance, vlm_id);
  // A node kept here would answer a later request with 0 and no row.
  if (status == 0 && vlm_id == server->vlm_id)
    server->locks.tables.clear();
  return status;
}

VL_ERROR_CODE SM_object_lock_add(SM_SERVER *server, const object_lock_t *lock, int16_t lock_type)
{
  if (server->no_locking)
    return 0;
  object_lock_t key = *lock;
  key.vlm_id = server->vlm_id;
  return DBS_object_lock_add(server->instance, &key, lock_type);
}

VL_ERROR_CODE SM_object_lock_delete(SM_SERVER *server, const object_lock_t *lock, int32_t automatic)
{
  if (server->no_locking)
    return 0;
  object_lock_t key = *lock;
  key.vlm_id = server->vlm_id;
  return DBS_object_lock_delete(server->instance, &key, automatic);
}

VL_ERROR_CODE SM_object_locks_delete_user(SM_SERVER *server, int32_t vlm_id)
{
  if (server->no_locking)
    return 0;
  return DBS_object_lock_delete_user(server->instance, vlm_id);
}

} // extern "C"
