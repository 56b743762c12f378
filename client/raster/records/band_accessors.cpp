// Scalar accessors of the raster band record.
#include "raster/records/record_access.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_band_api.h"
#include "vlm_system.h"

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kNotInRaster = -242;
constexpr VL_ERROR_CODE kInvalidCompression = -316;
constexpr uint32_t kTypeBits = 0xFFFF0000u;
constexpr uint32_t kCompressionBits = 0x3Fu << 10;
constexpr int32_t kHighestCompression = VL_COMPRESSION_JP2;
constexpr int32_t kLargestCompressionCode = 63;
constexpr uint32_t kLargestLevel = 0xFFFF;

uint32_t types_of(const VL_RASBANDINFO *band)
{
  return static_cast<uint32_t>(band->band_types);
}

template <typename... Outputs>
VL_ERROR_CODE usable_band(const VL_RASBANDINFO *band, const Outputs *...outputs)
{
  return usable(VLS_rasterband_info_ok, band, outputs...);
}

// A pair of sizes of at least 1 each.
VL_ERROR_CODE set_sizes(VL_RASBANDINFO *band, int32_t VL_RASBANDINFO::*width_field,
                        int32_t VL_RASBANDINFO::*height_field, int32_t width, int32_t height)
{
  if (const VL_ERROR_CODE status = usable_band(band); status != 0)
    return status;
  if (width < 1 || height < 1)
    return kInvalidValue;
  band->*width_field = width;
  band->*height_field = height;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_id_API(const VL_RASBANDINFO *band, int32_t *band_id)
{
  if (const VL_ERROR_CODE status = usable_band(band, band_id); status != 0)
    return status;
  *band_id = band->band_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_band_number_API(const VL_RASBANDINFO *band,
                                                            int32_t *sequence_nbr)
{
  if (const VL_ERROR_CODE status = usable_band(band, sequence_nbr); status != 0)
    return status;
  *sequence_nbr = band->sequence_nbr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_band_number_API(VL_RASBANDINFO *band,
                                                            int32_t sequence_nbr)
{
  if (const VL_ERROR_CODE status = usable_band(band); status != 0)
    return status;
  if (sequence_nbr < 1)
    return kInvalidValue;
  band->sequence_nbr = sequence_nbr;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_raster_id_API(const VL_RASBANDINFO *band,
                                                          int32_t *raster_id)
{
  if (const VL_ERROR_CODE status = usable_band(band, raster_id); status != 0)
    return status;
  *raster_id = band->raster_id;
  return band->raster_id == 0 ? kNotInRaster : 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_rascol_id_API(const VL_RASBANDINFO *band,
                                                          int32_t *rascol_id)
{
  if (const VL_ERROR_CODE status = usable_band(band, rascol_id); status != 0)
    return status;
  *rascol_id = band->rastercolumn_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_rascol_id_API(VL_RASBANDINFO *band, int32_t rascol_id)
{
  if (const VL_ERROR_CODE status = usable_band(band); status != 0)
    return status;
  if (rascol_id < 1)
    return kInvalidValue;
  band->rastercolumn_id = rascol_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_pixel_type_API(const VL_RASBANDINFO *band,
                                                           int32_t *pixel_type)
{
  if (const VL_ERROR_CODE status = usable_band(band, pixel_type); status != 0)
    return status;
  *pixel_type = VL_PIXEL_TYPE_CODE(types_of(band));
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_pixel_type_API(VL_RASBANDINFO *band, int32_t pixel_type)
{
  if (const VL_ERROR_CODE status = usable_band(band); status != 0)
    return status;
  if (VLS_pixel_type_is_valid(pixel_type) == 0)
    return kInvalidValue;
  band->band_types =
      static_cast<int32_t>((types_of(band) & ~kTypeBits) | static_cast<uint32_t>(pixel_type) << 16);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_compression_type_API(const VL_RASBANDINFO *band,
                                                                 int32_t *compression_type)
{
  if (const VL_ERROR_CODE status = usable_band(band, compression_type); status != 0)
    return status;
  const int32_t code = VL_PIXEL_COMPRESSION(types_of(band));
  if (code > kHighestCompression)
    return kInvalidCompression;
  *compression_type = code;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_compression_type_API(VL_RASBANDINFO *band,
                                                                 int32_t compression_type)
{
  if (const VL_ERROR_CODE status = usable_band(band); status != 0)
    return status;
  if (compression_type < 0 || compression_type > kLargestCompressionCode)
    return kInvalidValue;
  band->band_types = static_cast<int32_t>((types_of(band) & ~kCompressionBits) |
                                          static_cast<uint32_t>(compression_type) << 10);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_tile_size_API(const VL_RASBANDINFO *band,
                                                          int32_t *tile_width, int32_t *tile_height)
{
  if (const VL_ERROR_CODE status = usable_band(band, tile_width, tile_height); status != 0)
    return status;
  *tile_width = band->tile_width;
  *tile_height = band->tile_height;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_tile_size_API(VL_RASBANDINFO *band, int32_t tile_width,
                                                          int32_t tile_height)
{
  return set_sizes(band, &VL_RASBANDINFO::tile_width, &VL_RASBANDINFO::tile_height, tile_width,
                   tile_height);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_band_size_API(const VL_RASBANDINFO *band,
                                                          int32_t *band_width, int32_t *band_height)
{
  if (const VL_ERROR_CODE status = usable_band(band, band_width, band_height); status != 0)
    return status;
  *band_width = band->band_width;
  *band_height = band->band_height;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_band_size_API(VL_RASBANDINFO *band, int32_t band_width,
                                                          int32_t band_height)
{
  return set_sizes(band, &VL_RASBANDINFO::band_width, &VL_RASBANDINFO::band_height, band_width,
                   band_height);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_extent_API(const VL_RASBANDINFO *band,
                                                       VL_ENVELOPE *extent)
{
  if (const VL_ERROR_CODE status = usable_band(band, extent); status != 0)
    return status;
  *extent = band->extent;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_extent_API(VL_RASBANDINFO *band,
                                                       const VL_ENVELOPE *extent)
{
  if (const VL_ERROR_CODE status = usable_band(band, extent); status != 0)
    return status;
  band->extent = *extent;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_time_API(const VL_RASBANDINFO *band, int32_t which_time,
                                                     struct tm *time)
{
  if (const VL_ERROR_CODE status = usable_band(band, time); status != 0)
    return status;
  if (which_time != VL_RASBAND_CREATION_TIME && which_time != VL_RASBAND_LAST_MODIFIED_TIME)
    return kInvalidValue;
  const int32_t seconds = which_time == VL_RASBAND_CREATION_TIME ? band->cdate : band->mdate;
  *time = {};
  if (seconds > 0)
    VLS_localtime(static_cast<time_t>(seconds), time);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_max_level_API(const VL_RASBANDINFO *band,
                                                          int32_t *max_level, int32_t *skip_level1)
{
  if (const VL_ERROR_CODE status = usable_band(band, max_level, skip_level1); status != 0)
    return status;
  const auto flags = static_cast<uint32_t>(band->band_flags);
  *max_level = static_cast<int32_t>(flags >> VL_RASBAND_MAX_LEVEL_SHIFT);
  *skip_level1 = (flags & VL_RASBAND_SKIP_LEVEL_ONE) != 0 ? 1 : 0;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_max_level_API(VL_RASBANDINFO *band, int32_t max_level,
                                                          int32_t skip_level1)
{
  if (const VL_ERROR_CODE status = usable_band(band); status != 0)
    return status;
  if (static_cast<uint32_t>(max_level) > kLargestLevel)
    return kInvalidValue;
  uint32_t flags = static_cast<uint32_t>(band->band_flags) & 0xFFFFu;
  flags |= static_cast<uint32_t>(max_level) << VL_RASBAND_MAX_LEVEL_SHIFT;
  flags = skip_level1 != 0 ? flags | VL_RASBAND_SKIP_LEVEL_ONE : flags & ~VL_RASBAND_SKIP_LEVEL_ONE;
  band->band_flags = static_cast<int32_t>(flags);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_band_name_API(const VL_RASBANDINFO *band,
                                                          char *band_name)
{
  if (const VL_ERROR_CODE status = usable_band(band, band_name); status != 0)
    return status;
  get_text(band_name, band->band_name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_band_name_API(VL_RASBANDINFO *band,
                                                          const char *band_name)
{
  if (const VL_ERROR_CODE status = usable_band(band, band_name); status != 0)
    return status;
  return set_text(band->band_name, band_name, false);
}
