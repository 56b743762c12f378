// The raster tile record: one band's tile at one pyramid level, with a
// reference to a pixel block it never owns.
#include "raster/records/record_access.h"
#include "vlm_raster_tile_record.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr char kTileTag[4] = {'T', 'i', 'E', '\0'};
constexpr char kFreedTag[4] = {'e', 'I', 't', '\0'};
constexpr VL_ERROR_CODE kTileNotInitialized = -261;

} // namespace

extern "C" VL_ERROR_CODE VLS_initialize_rastileinfo(VL_RASTILEINFO *tile)
{
  std::memcpy(tile->tag, kTileTag, sizeof kTileTag);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rastertile_info_ok(const VL_RASTILEINFO *tile)
{
  return tile != nullptr && has_tag(tile->tag, kTileTag) ? 0 : kTileNotInitialized;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_create_API(VL_RASTILEINFO **tile)
{
  if (tile == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  auto *record = static_cast<VL_RASTILEINFO *>(std::calloc(1, sizeof(VL_RASTILEINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_rastileinfo(record);
  *tile = record;
  return 0;
}

extern "C" void VL_rastileinfo_free_API(VL_RASTILEINFO *tile)
{
  if (tile == nullptr)
    return;
  std::memcpy(tile->tag, kFreedTag, sizeof kFreedTag);
  std::free(tile);
}

extern "C" VL_ERROR_CODE VL_rastileinfo_get_band_id_API(const VL_RASTILEINFO *tile,
                                                        int32_t *band_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile, band_id); status != 0)
    return status;
  *band_id = tile->rasterband_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_set_band_id_API(VL_RASTILEINFO *tile, int32_t band_id)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile); status != 0)
    return status;
  if (band_id < 0)
    return kInvalidValue;
  tile->rasterband_id = band_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_get_rowcol_API(const VL_RASTILEINFO *tile, int32_t *row,
                                                       int32_t *column)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile, row, column); status != 0)
    return status;
  *row = tile->row;
  *column = tile->column;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_set_rowcol_API(VL_RASTILEINFO *tile, int32_t row,
                                                       int32_t column)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile); status != 0)
    return status;
  if (row < 1 || column < 1)
    return kInvalidValue;
  tile->row = row;
  tile->column = column;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_get_level_API(const VL_RASTILEINFO *tile, int32_t *level)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile, level); status != 0)
    return status;
  *level = tile->level;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_set_level_API(VL_RASTILEINFO *tile, int32_t level)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile); status != 0)
    return status;
  if (level < 0)
    return kInvalidValue;
  tile->level = level;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_get_pixel_data_API(const VL_RASTILEINFO *tile,
                                                           void **pixels, int32_t *length)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile, pixels, length);
      status != 0)
    return status;
  *pixels = tile->data_length == 0 ? nullptr : tile->pixel_data;
  *length = tile->data_length;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rastileinfo_set_pixel_data_API(VL_RASTILEINFO *tile, void *pixels,
                                                           int32_t length)
{
  if (const VL_ERROR_CODE status = usable(VLS_rastertile_info_ok, tile); status != 0)
    return status;
  if (pixels == nullptr)
    return kInvalidPointer;
  if (length < 1)
    return kInvalidValue;
  tile->pixel_data = static_cast<unsigned char *>(pixels);
  tile->data_length = length;
  return 0;
}
