// Raster band and raster attribute records made ready for the values of
// a fetched row; the data callback of a raster to be loaded; a raster
// constraint's initial values.
#include "vlm_connection.h"
#include "vlm_raster_attr.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr char kBandTag[4] = {'B', 'n', 'D', '\0'};
constexpr char kAttributeTag[4] = {'A', 't', 'R', '\0'};
constexpr char kConstraintTag[4] = {'F', 't', 'R', '\0'};
constexpr VL_ERROR_CODE not_allowed = -296;
constexpr VL_ERROR_CODE not_initialized = -297;
constexpr double kEmptyMinimum = 9223372036854775808.0; // 2^63

void empty_extent(VL_ENVELOPE &extent)
{
  extent.minx = kEmptyMinimum;
  extent.miny = kEmptyMinimum;
  extent.maxx = 0;
  extent.maxy = 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_initialize_rasbandinfo(VL_RASBANDINFO *band)
{
  std::memcpy(band->tag, kBandTag, sizeof kBandTag);
  empty_extent(band->extent);
  return 0;
}

extern "C" void VLS_rasterattr_clear(VL_RASTERATTR *attribute)
{
  if (attribute == nullptr)
    return;
  VL_RASTERATTR &a = *attribute;
  a.raster_id = 0;
  a.rascol_id = 0;
  a.tile_width = 0;
  a.tile_height = 0;
  a.band_width = 0;
  a.band_height = 0;
  a.pixel_type = 0;
  a.callback = nullptr;
  a.callback_data = nullptr;
  a.connection = nullptr;
  a.refreshed = 0;
  a.compression = ~0u;
  a.max_level = -1;
  std::free(a.band_list); // pointers and records in one block
  a.band_list = nullptr;
  a.num_bands = 0;
  empty_extent(a.extent);
  a.tile_origin_x = 0;
  a.tile_origin_y = 0;
  a.block_origin_x = 0;
  a.block_origin_y = 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_callback_API(VL_RASTERATTR *attribute,
                                                        VL_RASTER_DATA_CALLBACK callback,
                                                        void *callback_data)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (attribute == nullptr || std::memcmp(attribute->tag, kAttributeTag, sizeof kAttributeTag) != 0)
    return not_initialized;
  if (attribute->input_mode != 1)
    return not_allowed;
  attribute->callback = callback;
  attribute->callback_data = callback_data;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_initialize_rasconstraint(VL_RASCONSTRAINT *constraint)
{
  std::memcpy(constraint->tag, kConstraintTag, sizeof kConstraintTag);
  constraint->num_bands = -1;
  constraint->interleave = 2;
  return 0;
}
