// States: not built yet, every operation answers -83 "Function or option
// not implemented yet".
#include "streams/states.h"

#include <cstdlib>

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE state_close(Server_Connection *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_open(Server_Connection *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_unlock(Server_Connection *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_compress_tree(Server_Connection *)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_create(Server_Connection *, VL_STATEINFO *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_new_edit(Server_Connection *, VL_STATEINFO *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_get(Server_Connection *, int32_t, int32_t, VL_STATEINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_get_list(Server_Connection *, const char *, VL_STATEINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void state_free_list(int32_t count, VL_STATEINFO *list)
{
  for (int32_t i = 0; list && i < count; ++i)
    std::free(list[i].lineage);
  std::free(list);
}

VL_ERROR_CODE state_lock(Server_Connection *, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_merge(Server_Connection *, int32_t, int32_t, VL_STATEINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_remove(Server_Connection *, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_delete_range(Server_Connection *, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE state_trim_tree(Server_Connection *, int32_t, int32_t, int32_t)
{
  return kNotImplemented;
}

} // extern "C"
