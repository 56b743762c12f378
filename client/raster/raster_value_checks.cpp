// The checks of a raster attribute bound to a written row, before the row
// is sent.
#include "vlm_errlog.h"
#include "vlm_raster_load.h"
#include "vlm_row.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE invalid_value = -41;
constexpr VL_ERROR_CODE unsupported = -88;
constexpr VL_ERROR_CODE invalid_operation = -128;
constexpr VL_ERROR_CODE origin_not_allowed = -401;
constexpr int32_t release_90 = 90000;
constexpr uint32_t image_origin_set = 0x2;

bool extent_set(const VL_ENVELOPE &extent)
{
  return !(extent.minx > extent.maxx || extent.miny > extent.maxy);
}

bool full_description(const VL_RASTERATTR &a)
{
  return a.band_width >= 1 && a.band_height >= 1 && a.pixel_type != 0 && a.num_bands >= 1;
}

bool tiles_at_least(const VL_RASTERATTR &a, int32_t least)
{
  return a.tile_width >= least && a.tile_height >= least;
}

bool pyramid_settings_fit(const VL_RASTERATTR &a)
{
  if (a.is_max_level_set == 0)
    return true;
  return a.max_level == 0 ? a.interpolation == 0 : a.interpolation != 0;
}

bool colormap_fits(const VL_RASTERATTR &a)
{
  if (a.colormap_length <= 0)
    return true;
  if (a.colormap == nullptr || a.num_bands != 1)
    return false;
  if (a.is_max_level_set == 0)
    return true;
  if (a.band_width == 0 && a.band_height == 0)
    return false;
  return !(a.max_level > 0 || a.max_level == -1) || a.interpolation == 1;
}

// The compression the tiles can take.
bool compression_fits(const VL_RASTERATTR &a)
{
  const uint32_t type = a.compression & 0xFFFFu;
  const int32_t bits = a.pixel_type >> 3;
  if (type == VL_COMPRESSION_JPEG && (a.colormap != nullptr || (a.pixel_type != 0 && bits != 8))) {
    VLS_print_debug(stderr, "JPEG compression not allowed.\n");
    return false;
  }
  if (type == VL_COMPRESSION_JP2 &&
      (a.colormap != nullptr || (a.pixel_type != 0 && bits != 8 && bits != 16))) {
    VLS_print_debug(stderr, "JP2 compression not allowed.\n");
    return false;
  }
  return true;
}

// What the image must say of itself for the operation.
bool image_described(const VL_RASTERATTR &a, int32_t operation)
{
  const bool mosaic = a.mosaic_mode != 0;
  const bool callback = a.callback != nullptr;
  if (a.is_max_level_set == 0 || operation == VL_STREAM_OP_INSERT) {
    if (mosaic)
      return callback && tiles_at_least(a, 0) && full_description(a);
    if (callback)
      return tiles_at_least(a, 1) && full_description(a);
    return a.band_width == 1 && a.band_height == 1 && extent_set(a.extent);
  }
  if (!callback) {
    if (extent_set(a.extent))
      return a.band_width == 1 && a.band_height == 1;
    return a.tile_width == 0 && a.tile_height == 0 && a.band_width == 0 && a.band_height == 0 &&
           a.pixel_type == 0 && a.num_bands == 0 && a.mosaic_mode == 0;
  }
  return tiles_at_least(a, mosaic ? 0 : 1) && full_description(a);
}

bool import_mode_fits(const VL_RASTERATTR &a, int32_t operation)
{
  if (a.import_mode == 0)
    return true;
  if (a.mosaic_mode != 0) {
    VLS_print_debug(stderr, "Can't set both import and mosaic modes.\n");
    return false;
  }
  if (operation != VL_STREAM_OP_INSERT && operation != VL_STREAM_OP_UPDATE_BY_ID &&
      operation != VL_STREAM_OP_UPDATE_WHERE) {
    VLS_print_debug(stderr, "Import mode doesn't support VL_Stream_Op %d\n", operation);
    return false;
  }
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_check_raster_value(VL_STREAM *stream, int16_t index)
{
  if (stream->write_mode != 0)
    return invalid_operation;
  const auto *attribute = static_cast<const VL_RASTERATTR *>(stream->row.values[index]);
  if (attribute == nullptr || std::memcmp(attribute->tag, "AtR", 4) != 0)
    return invalid_value;
  const VL_RASTERATTR &a = *attribute;
  if (a.input_mode == 0)
    return invalid_value;
  if (a.mosaic_mode != 0 && (a.flags & image_origin_set) != 0)
    return origin_not_allowed;
  if (!pyramid_settings_fit(a) || !colormap_fits(a) || !compression_fits(a) ||
      !image_described(a, stream->operation) || !import_mode_fits(a, stream->operation))
    return invalid_value;
  if (a.mosaic_mode == 2 && stream->connection->release.release < release_90)
    return unsupported;
  return 0;
}
