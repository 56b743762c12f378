// Spatial references: not built yet, every operation
// answers -83 "Function or option not implemented yet" and hands out nothing.
#include "schema/spatial_references.h"

#include <cstdlib>

#include "gk_coordref.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE spatial_ref_alter(Server_Connection *, VL_SPATIALREF *)
{
  return kNotImplemented;
}

VL_ERROR_CODE spatial_ref_create(Server_Connection *, VL_SPATIALREF *)
{
  return kNotImplemented;
}

VL_ERROR_CODE spatial_ref_delete(Server_Connection *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE spatial_ref_get_info(Server_Connection *, int32_t, VL_SPATIALREF *)
{
  return kNotImplemented;
}

VL_ERROR_CODE spatial_ref_get_info_list(Server_Connection *, VL_SPATIALREF **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void spatial_ref_free_list(int32_t count, VL_SPATIALREF *list)
{
  for (int32_t i = 0; list && i < count; ++i) {
    if (list[i].coordref)
      GkCoordRefFree(list[i].coordref);
  }
  std::free(list);
}









} // extern "C"
