// Locators: not built yet, every operation answers -83 "Function or option
// not implemented yet" and hands out nothing.
#include "schema/locators.h"

#include <cstdlib>

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE locator_alter(Server_Connection *, VL_LOCATORINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE locator_create(Server_Connection *, VL_LOCATORINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE locator_remove(Server_Connection *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE locator_get_info(Server_Connection *, const char *, VL_LOCATORINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE locator_get_info_by_id(Server_Connection *, int32_t, VL_LOCATORINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE locator_get_info_list(Server_Connection *, const char *, VL_LOCATORINFO **list,
                                    int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void locator_free_list(int32_t count, VL_LOCATORINFO *list)
{
  for (int32_t i = 0; list && i < count; ++i) {
    std::free(list[i].property_names);
    std::free(list[i].property_values);
  }
  std::free(list);
}

VL_ERROR_CODE table_add_locator(Server_Connection *, const char *, VL_LOCATORINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_delete_locator(Server_Connection *, const char *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE table_get_locator(Server_Connection *, const char *, int32_t **ids, int32_t *count)
{
  *ids = nullptr;
  *count = 0;
  return kNotImplemented;
}

void table_free_locator_ids(int32_t *ids)
{
  std::free(ids);
}

} // extern "C"
