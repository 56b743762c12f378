// Versions: not built yet, every operation answers -83 "Function or option
// not implemented yet".
#include "streams/versions.h"

#include <cstdlib>

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE version_alter(Server_Connection *, VL_VERSIONINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_alter_state(Server_Connection *, VL_VERSIONINFO *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_create(Server_Connection *, VL_VERSIONINFO *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_remove(Server_Connection *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_alter_name(Server_Connection *, const char *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_get(Server_Connection *, const char *, VL_VERSIONINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_get_by_id(Server_Connection *, int32_t, VL_VERSIONINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_get_list(Server_Connection *, const char *, VL_VERSIONINFO **list,
                               int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void version_free_list(int32_t, VL_VERSIONINFO *list)
{
  std::free(list);
}

VL_ERROR_CODE version_lock(Server_Connection *, const char *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_unlock(Server_Connection *, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE version_get_locks(Server_Connection *, const char *, VL_VERSION_LOCK **list,
                                int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void version_free_lock_list(int32_t, VL_VERSION_LOCK *list)
{
  std::free(list);
}

} // extern "C"
