// Raster band and raster attribute records made ready for the values of
// a fetched row.
#include "vlm_raster_attr.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr char kBandTag[4] = {'B', 'n', 'D', '\0'};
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
