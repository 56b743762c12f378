// Object locks of applications, written under the connection's id.
#include "schema/object_locks.h"

#include "schema/lock_lists.h"
#include "vlm_smlocks.h"

namespace
{

object_lock_t key_of(const Server_Connection *conn, const VL_OBJECTLOCKINFO *lock)
{
  object_lock_t key{};
  key.vlm_id = conn->vlm_id;
  key.object_id = lock->object_id;
  key.object_type = lock->object_type;
  key.application_id = lock->application;
  return key;
}

int32_t keep_object_lock(void *context, const object_lock_t *row)
{
  return schema_locks::keep_held_row(context, row);
}

} // namespace

extern "C" {

VL_ERROR_CODE objectlock_lock(Server_Connection *conn, VL_OBJECTLOCKINFO *lock, int32_t mode)
{
  const object_lock_t key = key_of(conn, lock);
  return SM_object_lock_add(conn->sm_server, &key, static_cast<int16_t>(mode));
}

VL_ERROR_CODE objectlock_unlock(Server_Connection *conn, VL_OBJECTLOCKINFO *lock, int32_t all)
{
  const object_lock_t key = key_of(conn, lock);
  return SM_object_lock_delete(conn->sm_server, &key, all);
}

VL_ERROR_CODE objectlock_get_list(Server_Connection *conn, VL_OBJECTLOCKINFO *example,
                                  VL_OBJECTLOCKINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  const object_lock_t key = key_of(conn, example);
  schema_locks::HeldRows<object_lock_t> held{conn->sm_server, {}};
  const VL_ERROR_CODE status =
      SM_object_locks_find_by_example(conn->sm_server, &key, 1, keep_object_lock, &held);
  if (status != 0)
    return status;
  std::vector<VL_OBJECTLOCKINFO> entries;
  for (const auto &[row, owner] : held.rows) {
    VL_OBJECTLOCKINFO entry{};
    std::memcpy(entry.tag, "ObL", 4);
    std::strncpy(entry.owner, owner, sizeof entry.owner - 1);
    entry.object_id = row.object_id;
    entry.object_type = row.object_type;
    entry.application = row.application_id;
    entry.lock_type = row.lock_type;
    entries.push_back(entry);
  }
  return schema_locks::hand_over(entries, list, count);
}

void objectlock_free_list(int32_t, VL_OBJECTLOCKINFO *list)
{
  std::free(list);
}

} // extern "C"
