// A raster attribute as an export file reads and writes it: its band list,
// its description taken from its band records, and its size in tiles at
// each pyramid level.
#include "connection/record_list_block.h"
#include "vlm_export_rasters.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_requests_api.h"

namespace
{

constexpr VL_ERROR_CODE kClientMemory = -13;
constexpr VL_ERROR_CODE kInvalidPointer = -65;
constexpr VL_ERROR_CODE kInvalidValue = -66;
constexpr VL_ERROR_CODE kNoCoordref = -278;
constexpr VL_ERROR_CODE kNotAllowed = -296;
constexpr uint32_t kSkipLevelOne = 0x4000;

bool same(const VL_ENVELOPE &a, const VL_ENVELOPE &b)
{
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

// What the bands of one raster must share.
struct Shared {
  int32_t width;
  int32_t height;
  int32_t block_width;
  int32_t block_height;
  VL_ENVELOPE extent;
  int32_t pixel_type;
  int32_t compression;
  int32_t max_level;
  int32_t interpolation;
  bool skip_level_one;

  explicit Shared(const VL_RASBANDINFO &b)
      : width(b.band_width), height(b.band_height), block_width(b.tile_width),
        block_height(b.tile_height), extent(b.extent), pixel_type(VL_PIXEL_TYPE_CODE(b.band_types)),
        compression(VL_PIXEL_COMPRESSION(b.band_types)),
        max_level(static_cast<int32_t>(static_cast<uint32_t>(b.band_flags) >> 16)),
        interpolation(b.band_flags & 0x7),
        skip_level_one((static_cast<uint32_t>(b.band_flags) & kSkipLevelOne) != 0)
  {
  }
  bool operator==(const Shared &o) const
  {
    return width == o.width && height == o.height && block_width == o.block_width &&
           block_height == o.block_height && same(extent, o.extent) && pixel_type == o.pixel_type &&
           compression == o.compression && max_level == o.max_level &&
           interpolation == o.interpolation && skip_level_one == o.skip_level_one;
  }
};

bool at_upper_left(const VL_RASBANDINFO &band)
{
  return band.block_origin_x == band.extent.minx && band.block_origin_y == band.extent.maxy;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_rasterband_alloc(int32_t count, VL_RASBANDINFO ***list)
{
  if (count < 1)
    return 0;
  if (list == nullptr)
    return kInvalidPointer;
  *list = nullptr;
  VL_RASBANDINFO **block = record_list::allocate<VL_RASBANDINFO>(count, VLS_initialize_rasbandinfo);
  if (block == nullptr)
    return kClientMemory;
  *list = block;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_set_info_from_rasterbands(VL_RASTERATTR *attr,
                                                                  int32_t keep_block_origin)
{
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(attr); status != 0)
    return status;
  if (attr->num_bands < 1 || attr->band_list == nullptr)
    return kNotAllowed;
  VL_RASBANDINFO &first = *attr->band_list[0];
  attr->block_origin_x = first.block_origin_x;
  attr->block_origin_y = first.block_origin_y;
  double origin_x = 0;
  double origin_y = 0;
  VL_ERROR_CODE status = VLS_rasbandinfo_get_tile_origin(&first, &origin_x, &origin_y);
  const bool has_origin = status == 0;
  if (status != 0 && status != kNoCoordref)
    return status;
  if (has_origin && keep_block_origin == 0 && !at_upper_left(first)) {
    first.block_origin_x = origin_x;
    first.block_origin_y = origin_y;
    attr->block_origin_x = origin_x;
    attr->block_origin_y = origin_y;
  }
  const Shared shared(first);
  for (int32_t i = 1; i < attr->num_bands; ++i) {
    VL_RASBANDINFO &band = *attr->band_list[i];
    if (!(Shared(band) == shared))
      return kNotAllowed;
    if (has_origin) {
      double x = 0;
      double y = 0;
      if ((status = VLS_rasbandinfo_get_tile_origin(&band, &x, &y)) != 0)
        return status;
      if (x != origin_x || y != origin_y)
        return kNotAllowed;
      if (keep_block_origin == 0 && !at_upper_left(band)) {
        band.block_origin_x = x;
        band.block_origin_y = y;
      }
    }
  }
  attr->rascol_id = first.rastercolumn_id;
  attr->band_width = shared.width;
  attr->band_height = shared.height;
  attr->tile_width = shared.block_width;
  attr->tile_height = shared.block_height;
  attr->extent = shared.extent;
  attr->tile_origin_x = has_origin ? origin_x : 0;
  attr->tile_origin_y = has_origin ? origin_y : 0;
  attr->compression = static_cast<uint32_t>(shared.compression);
  attr->pixel_type = shared.pixel_type;
  attr->max_level = shared.max_level;
  attr->interpolation = shared.interpolation;
  if (shared.skip_level_one)
    attr->flags |= VL_RASTERATTR_SKIP_LEVEL_ONE;
  else
    attr->flags &= ~static_cast<uint32_t>(VL_RASTERATTR_SKIP_LEVEL_ONE);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_get_image_size_in_tile_by_level(VL_RASTERATTR *attr,
                                                                        int32_t *tiles_x,
                                                                        int32_t *tiles_y,
                                                                        int32_t level)
{
  if (tiles_x == nullptr || tiles_y == nullptr)
    return kInvalidPointer;
  if (level < 0)
    return kInvalidValue;
  int32_t width = 0, height = 0, offset_x = 0, offset_y = 0, bands = 0;
  VL_ERROR_CODE status = VL_rasterattr_get_image_size_by_level(attr, &width, &height, &offset_x,
                                                               &offset_y, &bands, level);
  if (status != 0)
    return status;
  int32_t tile_width = 0, tile_height = 0;
  if ((status = VL_rasterattr_get_tile_size(attr, &tile_width, &tile_height)) != 0)
    return status;
  // The level geometry refused a tile size below 1.
  *tiles_x = static_cast<int32_t>((int64_t{width} + offset_x + tile_width - 1) / tile_width);
  *tiles_y = static_cast<int32_t>((int64_t{height} + offset_y + tile_height - 1) / tile_height);
  if (attr->refreshed == 0) {
    status = VL_raster_get_info_by_id(static_cast<VL_CONNECTION *>(attr->connection),
                                      attr->rascol_id, attr->raster_id, attr->raster_info);
    if (status != 0)
      return status;
    attr->refreshed = 1;
  }
  int32_t pixel_type = 0, max_level = 0, skip_level1 = 0, interpolation = 0, compression = 0;
  if ((status = VL_rasterattr_get_pixel_type(attr, &pixel_type)) != 0 ||
      (status = VL_rasterattr_get_pyramid_info(attr, &max_level, &skip_level1, &interpolation)) !=
          0)
    return status;
  return VL_rasterattr_get_compression_type(attr, &compression);
}
