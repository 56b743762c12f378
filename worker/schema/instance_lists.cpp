// The instance's lists and status: not built yet.
#include "schema/instance_lists.h"

#include <cstdlib>

namespace
{

constexpr VL_ERROR_CODE not_implemented_yet = -83;

template <typename T> VL_ERROR_CODE no_list(T **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return not_implemented_yet;
}

} // namespace

extern "C" {

VL_ERROR_CODE get_all_layer_locks(Server_Connection *, VL_INSTANCE_LOCK **list, int32_t *count)
{
  return no_list(list, count);
}

VL_ERROR_CODE get_all_objectlocks(Server_Connection *, VL_OBJECTLOCKINFO **list, int32_t *count)
{
  return no_list(list, count);
}

VL_ERROR_CODE get_all_state_locks(Server_Connection *, VL_INSTANCE_STATE_LOCK **list,
                                  int32_t *count)
{
  return no_list(list, count);
}

VL_ERROR_CODE get_all_table_locks(Server_Connection *, VL_INSTANCE_TABLE_LOCK **list,
                                  int32_t *count)
{
  return no_list(list, count);
}

VL_ERROR_CODE get_all_stats_locks(Server_Connection *, VL_INSTANCE_STATS **list, int32_t *count)
{
  return no_list(list, count);
}

VL_ERROR_CODE get_all_users(Server_Connection *, VL_INSTANCE_USER **list, int32_t *count)
{
  return no_list(list, count);
}

VL_ERROR_CODE get_all_version_locks(Server_Connection *, VL_INSTANCE_VERSION_LOCK **list,
                                    int32_t *count)
{
  return no_list(list, count);
}

void instance_list_free(void *list)
{
  std::free(list);
}

VL_ERROR_CODE get_status(Server_Connection *, VL_INSTANCE_STATUS *)
{
  return not_implemented_yet;
}

VL_ERROR_CODE alter_instance_status(Server_Connection *, int32_t)
{
  return not_implemented_yet;
}

} // extern "C"
