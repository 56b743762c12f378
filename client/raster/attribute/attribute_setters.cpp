// The setters of a raster attribute record that describes a raster to be
// written, and its colour map setter that serves both modes.
#include "raster/attribute/attribute_access.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_blocks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace raster_attribute;

namespace
{

constexpr int32_t kMaxCompressionCode = 63;
constexpr uint32_t kMaxQuality = 255;
constexpr double kMaxBitRate = 16.0;
constexpr VL_ERROR_CODE kNoMemoryInternal = -999;

void set_property(VL_RASTERATTR *attr, int32_t property)
{
  attr->compression = (attr->compression & 0xFFFFu) |
                      (static_cast<uint32_t>(static_cast<uint16_t>(property)) << 16);
}

} // namespace

extern "C" VL_ERROR_CODE VL_rasterattr_set_image_size_API(VL_RASTERATTR *attr, int32_t band_width,
                                                          int32_t band_height, int32_t num_bands)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  if (band_width < 1 || band_height < 1 || num_bands < 1)
    return kInvalidValue;
  if (attr->input_mode != 1)
    return kNotAllowed;
  attr->band_width = band_width;
  attr->band_height = band_height;
  attr->num_bands = num_bands;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_tile_size_API(VL_RASTERATTR *attr, int32_t tile_width,
                                                         int32_t tile_height)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  if (tile_width < 1 || tile_height < 1)
    return kInvalidValue;
  if (attr->input_mode != 1)
    return kNotAllowed;
  attr->tile_width = tile_width;
  attr->tile_height = tile_height;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_pixel_type_API(VL_RASTERATTR *attr, int32_t pixel_type)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  if (VLS_pixel_type_is_valid(pixel_type) == 0)
    return kInvalidValue;
  if (attr->input_mode != 1)
    return kNotAllowed;
  attr->pixel_type = pixel_type;
  return 0;
}

// A code beyond six bits would reach into the property half of the word
// and, sent on, into the band's pixel type.
extern "C" VL_ERROR_CODE VL_rasterattr_set_compression_type_API(VL_RASTERATTR *attr,
                                                                int32_t compression)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  if (compression < 0 || compression > kMaxCompressionCode)
    return kInvalidValue;
  attr->compression = static_cast<uint32_t>(compression);
  return 0;
}

extern "C" VL_ERROR_CODE
VL_rasterattr_set_compression_property_API(VL_RASTERATTR *attr, const char *name, const void *value)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  if (name == nullptr || value == nullptr)
    return kInvalidValue;
  if (std::strcmp(name, "quality") == 0) {
    uint32_t quality = 0;
    std::memcpy(&quality, value, sizeof quality);
    if (quality > kMaxQuality)
      return kInvalidValue;
    set_property(attr, static_cast<int32_t>(quality));
    return 0;
  }
  if (std::strcmp(name, "bitrate") == 0) {
    double rate = 0;
    std::memcpy(&rate, value, sizeof rate);
    if (!(rate >= 0 && rate <= kMaxBitRate))
      return kInvalidValue;
    set_property(attr, -static_cast<int32_t>(rate * 1000 + 0.5));
    return 0;
  }
  return kInvalidValue;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_callback_API(VL_RASTERATTR *attr,
                                                        VL_RASTER_DATA_CALLBACK callback,
                                                        void *callback_data)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  attr->callback = callback;
  attr->callback_data = callback_data;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_extent_API(VL_RASTERATTR *attr,
                                                      const VL_ENVELOPE *envelope)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  if (envelope == nullptr)
    return kInvalidPointer;
  attr->extent = *envelope;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_mosaic_mode_API(VL_RASTERATTR *attr, int32_t mode)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  attr->mosaic_mode = mode;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_mask_mode_API(VL_RASTERATTR *attr, int32_t mode)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  attr->mask_mode = mode;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_set_import_mode(VL_RASTERATTR *attr, int32_t mode)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  attr->import_mode = mode;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_pyramid_info_API(VL_RASTERATTR *attr, int32_t max_level,
                                                            int32_t skip_level1,
                                                            int32_t interpolation)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  if (max_level < -1 || (max_level == 0 && interpolation != 0) ||
      (max_level != 0 && interpolation == 0) || (max_level == 1 && skip_level1 != 0))
    return kInvalidValue;
  if (attr->input_mode != 1)
    return kNotAllowed;
  attr->max_level = max_level;
  attr->interpolation = interpolation;
  attr->is_max_level_set = 1;
  if (skip_level1 != 0)
    attr->flags |= VL_RASTERATTR_SKIP_LEVEL_ONE;
  else
    attr->flags &= ~static_cast<uint32_t>(VL_RASTERATTR_SKIP_LEVEL_ONE);
  return 0;
}

extern "C" VL_ERROR_CODE
VL_rasterattr_set_pyramid_property_API(VL_RASTERATTR *attr, const char *name, const int32_t *value)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  if (name == nullptr || value == nullptr)
    return kInvalidValue;
  if (std::strcmp(name, "maxLevel") == 0) {
    if (*value < -1)
      return kInvalidValue;
    attr->max_level = *value;
    attr->is_max_level_set = 1;
  } else if (std::strcmp(name, "interpolation") == 0) {
    attr->interpolation = *value;
  } else if (std::strcmp(name, "autoLevel") == 0) {
    if (*value != 0) {
      attr->max_level = -1;
      attr->is_max_level_set = 1;
    }
  } else {
    return kInvalidValue;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_set_block_origin(VL_RASTERATTR *attr, double x, double y)
{
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(attr); status != 0)
    return status;
  if (attr->input_mode != 1)
    return kNotAllowed;
  attr->block_origin_x = x;
  attr->block_origin_y = y;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_image_origin_API(VL_RASTERATTR *attr, double x, double y)
{
  if (const VL_ERROR_CODE status = input_record(attr); status != 0)
    return status;
  attr->flags |= VL_RASTERATTR_ORIGIN_SET;
  return VLS_rasterattr_set_block_origin(attr, x, y);
}

extern "C" VL_ERROR_CODE VL_rasterattr_set_colormap_API(VL_RASTERATTR *attr, int32_t colormap_type,
                                                        int32_t data_type, int32_t num_entries,
                                                        const void *entries)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  if (colormap_type == 0 || num_entries < 1)
    return kInvalidValue;
  if (entries == nullptr)
    return kInvalidPointer;
  if (attr->colormap_length >= 1)
    std::free(attr->colormap);
  attr->colormap = nullptr;
  attr->colormap_length = 0;
  const VL_RASCOLORMAP colormap{colormap_type, data_type, num_entries, const_cast<void *>(entries)};
  void *block = nullptr;
  int32_t length = 0;
  const VL_ERROR_CODE status = VLS_rasterband_colormap_serialize(&colormap, &block, &length);
  if (status != 0)
    return status == kNoMemoryInternal ? kClientMemory : status;
  attr->colormap = block;
  attr->colormap_length = length;
  return 0;
}
