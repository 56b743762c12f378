// Object locks: not built yet, every operation answers -83 "Function or
// option not implemented yet".
#include "schema/object_locks.h"

#include <cstdlib>

extern "C" {

VL_ERROR_CODE objectlock_lock(Server_Connection *, VL_OBJECTLOCKINFO *, int32_t)
{
  return -83;
}

VL_ERROR_CODE objectlock_unlock(Server_Connection *, VL_OBJECTLOCKINFO *, int32_t)
{
  return -83;
}

VL_ERROR_CODE objectlock_get_list(Server_Connection *, VL_OBJECTLOCKINFO *,
                                  VL_OBJECTLOCKINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return -83;
}

void objectlock_free_list(int32_t, VL_OBJECTLOCKINFO *list)
{
  std::free(list);
}

} // extern "C"
