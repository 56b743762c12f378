// The connection's layer locks: the local list before the lock rows.
#include "core/instance.h"
#include "runtime/server_cache/server_record.h"
#include "vlm_smlocks.h"

namespace
{

constexpr int32_t kUpdateLayer = VL_INSTANCE_LAYER_WRITE_LOCK;
constexpr int32_t kAuto = VL_INSTANCE_AUTO_LOCK;

int32_t write_row(SM_SERVER *server, const SmLayerLockNode &node)
{
  return DBS_layer_lock_add(server->instance, node.vlm_id, node.layer_id, node.lock_type, node.minx,
                            node.miny, node.maxx, node.maxy);
}

bool is_kind(const SmLayerLockNode &node, int32_t layer_id, bool automatic)
{
  return node.layer_id == layer_id && (node.lock_type == kAuto) == automatic;
}

int32_t delete_lock(SM_SERVER *server, int32_t layer_id, bool automatic)
{
  if (server->no_locking)
    return 0;
  return sm_lock_release(
      &server->locks.layers, automatic,
      [&](const SmLayerLockNode &n, bool kind) { return is_kind(n, layer_id, kind); },
      [&](const SmLayerLockNode &n) { return write_row(server, n); },
      [&] {
        return DBS_layer_lock_delete(server->instance, server->vlm_id, layer_id, automatic ? 1 : 0);
      });
}

} // namespace

extern "C" {

VL_ERROR_CODE SM_lock_add(SM_SERVER *server, int32_t layer_id, int32_t lock_type, int64_t minx,
                          int64_t miny, int64_t maxx, int64_t maxy)
{
  if (server->no_locking)
    return 0;
  std::forward_list<SmLayerLockNode> one;
  if (int32_t status = sm_lock_node_make(
          SmLayerLockNode{server->vlm_id, layer_id, lock_type, minx, miny, maxx, maxy, 0}, &one);
      status != 0) {
    return status;
  }
  auto &list = server->locks.layers;
  bool covered = false;
  if (lock_type == kAuto) {
    for (const SmLayerLockNode &node : list)
      covered = covered || (node.layer_id == layer_id && node.lock_type == kUpdateLayer);
  }
  if (!covered) {
    if (int32_t status = write_row(server, one.front()); status != 0)
      return status;
    one.front().in_table = 1;
  }
  sm_lock_node_push(&list, &one);
  return 0;
}

VL_ERROR_CODE SM_autolock_add(SM_SERVER *server, int32_t layer_id, int64_t minx, int64_t miny,
                              int64_t maxx, int64_t maxy)
{
  return SM_lock_add(server, layer_id, kAuto, minx, miny, maxx, maxy);
}

VL_ERROR_CODE SM_lock_modify(SM_SERVER *server, int32_t layer_id, int32_t lock_type, int64_t minx,
                             int64_t miny, int64_t maxx, int64_t maxy)
{
  if (server->no_locking)
    return 0;
  const int32_t status = DBS_layer_lock_modify(server->instance, server->vlm_id, layer_id,
                                               lock_type, minx, miny, maxx, maxy);
  if (status != 0)
    return status;
  for (SmLayerLockNode &node : server->locks.layers) {
    if (is_kind(node, layer_id, false)) {
      node.lock_type = lock_type;
      node.minx = minx, node.miny = miny, node.maxx = maxx, node.maxy = maxy;
      break;
    }
  }
  return 0;
}

VL_ERROR_CODE SM_lock_delete(SM_SERVER *server, int32_t layer_id)
{
  return delete_lock(server, layer_id, false);
}

VL_ERROR_CODE SM_autolock_delete(SM_SERVER *server, int32_t layer_id)
{
  return delete_lock(server, layer_id, true);
}

VL_ERROR_CODE SM_locks_delete_user(SM_SERVER *server, int32_t vlm_id)
{
  if (server->no_locking)
    return 0;
  const int32_t status = DBS_layer_lock_delete_user(server->instance, vlm_id);
  if (status == 0 && vlm_id == server->vlm_id)
    server->locks.layers.clear();
  return status;
}

} // extern "C"
