// Raster columns, bands and rasters: not built yet, every operation
// answers -83 "Function or option not implemented yet" and hands out nothing.
#include "schema/rasters.h"

#include <cstdlib>

#include "gk_coordref.h"

namespace
{
constexpr VL_ERROR_CODE kNotImplemented = -83;
}

extern "C" {

VL_ERROR_CODE rastercolumn_alter(Server_Connection *, VL_RASCOLINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rastercolumn_create(Server_Connection *, VL_RASCOLINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rastercolumn_remove(Server_Connection *, const char *, const char *, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE rastercolumn_get_by_id(Server_Connection *, int32_t, VL_RASCOLINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rastercolumn_get_by_name(Server_Connection *, const char *, const char *,
                                       VL_RASCOLINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rastercolumn_get_list(Server_Connection *, VL_RASCOLINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void rastercolumn_free_list(int32_t count, VL_RASCOLINFO *list)
{
  for (int32_t i = 0; list && i < count; ++i) {
    if (list[i].coordref)
      GkCoordRefFree(list[i].coordref);
  }
  std::free(list);
}

VL_ERROR_CODE rastercolumn_grant_access(Server_Connection *, const char *, const char *, int32_t,
                                        int32_t, const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rastercolumn_revoke_access(Server_Connection *, const char *, const char *, int32_t,
                                         const char *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rasterband_alter(Server_Connection *, VL_RASBANDINFO *, SV_BAND_BLOCK, SV_BAND_BLOCK,
                               SV_BAND_BLOCK, SV_BAND_BLOCK, const SV_BAND_STATISTICS *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rasterband_create(Server_Connection *, VL_RASBANDINFO *, int32_t, SV_BAND_BLOCK)
{
  return kNotImplemented;
}

VL_ERROR_CODE rasterband_delete(Server_Connection *, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE rasterband_get_by_id(Server_Connection *, int32_t, int32_t, VL_RASBANDINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rasterband_get_list(Server_Connection *, int32_t, int32_t, VL_RASBANDINFO **list,
                                  int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return kNotImplemented;
}

void rasterband_free_list(int32_t, VL_RASBANDINFO *list)
{
  std::free(list);
}

VL_ERROR_CODE rasterband_get_object(Server_Connection *, int32_t, int32_t, int32_t, void **object,
                                    int32_t *stored_length)
{
  *object = nullptr;
  *stored_length = 0;
  return kNotImplemented;
}

int32_t rasterband_object_serialized_length(int32_t, const void *)
{
  return kNotImplemented;
}

VL_ERROR_CODE rasterband_object_serialize(int32_t, const void *, void *)
{
  return kNotImplemented;
}

void rasterband_object_free(int32_t, void *object)
{
  std::free(object);
}

VL_ERROR_CODE raster_create(Server_Connection *, VL_RASTERINFO *, void *)
{
  return kNotImplemented;
}

VL_ERROR_CODE raster_delete(Server_Connection *, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE raster_get_by_id(Server_Connection *, int32_t, int32_t, VL_RASTERINFO *)
{
  return kNotImplemented;
}

VL_ERROR_CODE raster_add_band(Server_Connection *, int32_t, int32_t, int32_t, int32_t)
{
  return kNotImplemented;
}

VL_ERROR_CODE raster_drop_band(Server_Connection *, int32_t, int32_t, int32_t)
{
  return kNotImplemented;
}

} // extern "C"
