// Read-mode values of a raster attribute taken from its band records: the
// first band gives each value, every other band must agree, and the agreed
// value is kept in the record.
#include "raster/attribute/attribute_access.h"
#include "vlm_raster_tile.h"

namespace raster_attribute
{

namespace
{

// The value `of` gives for the first band when every band gives it; false
// when two bands disagree.
template <typename Of> bool agreed(const VL_RASTERATTR *attr, Of of, decltype(of(nullptr)) *value)
{
  *value = of(attr->band_list[0]);
  for (int32_t i = 1; i < attr->num_bands; ++i)
    if (!(of(attr->band_list[i]) == *value))
      return false;
  return true;
}

uint32_t flags_of(const VL_RASBANDINFO *band)
{
  return static_cast<uint32_t>(band->band_flags);
}

struct Pair {
  int32_t first;
  int32_t second;
  bool operator==(const Pair &) const = default;
};

struct Pyramid {
  uint32_t max_level;
  uint32_t interpolation;
  bool skip_level_one;
  bool auto_level;
  bool operator==(const Pyramid &) const = default;
};

} // namespace

VL_ERROR_CODE derive_pixel_type(VL_RASTERATTR *attr)
{
  if (attr->pixel_type != 0)
    return 0;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  int32_t type = 0;
  if (!agreed(
          attr, [](const VL_RASBANDINFO *b) { return VL_PIXEL_TYPE_CODE(b->band_types); }, &type))
    return kNotAllowed;
  attr->pixel_type = type;
  return 0;
}

VL_ERROR_CODE derive_compression(VL_RASTERATTR *attr)
{
  if (attr->compression != kUnknownCompression)
    return 0;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  int32_t code = 0;
  if (!agreed(
          attr, [](const VL_RASBANDINFO *b) { return VL_PIXEL_COMPRESSION(b->band_types); }, &code))
    return kNotAllowed;
  if (code > VL_COMPRESSION_JP2)
    return kBadCompression;
  attr->compression = static_cast<uint32_t>(code);
  return 0;
}

// A pair of sizes (of the image, of its tiles) the record takes from its
// bands unless it holds both already.
static VL_ERROR_CODE derive_size(VL_RASTERATTR *attr, int32_t VL_RASTERATTR::*width,
                                 int32_t VL_RASTERATTR::*height,
                                 int32_t VL_RASBANDINFO::*band_width,
                                 int32_t VL_RASBANDINFO::*band_height)
{
  if (attr->*width != 0 && attr->*height != 0)
    return 0;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  Pair size{};
  if (!agreed(
          attr,
          [&](const VL_RASBANDINFO *b) {
            return Pair{b->*band_width, b->*band_height};
          },
          &size))
    return kNotAllowed;
  attr->*width = size.first;
  attr->*height = size.second;
  return 0;
}

VL_ERROR_CODE derive_image_size(VL_RASTERATTR *attr)
{
  return derive_size(attr, &VL_RASTERATTR::band_width, &VL_RASTERATTR::band_height,
                     &VL_RASBANDINFO::band_width, &VL_RASBANDINFO::band_height);
}

VL_ERROR_CODE derive_tile_size(VL_RASTERATTR *attr)
{
  return derive_size(attr, &VL_RASTERATTR::tile_width, &VL_RASTERATTR::tile_height,
                     &VL_RASBANDINFO::tile_width, &VL_RASBANDINFO::tile_height);
}

VL_ERROR_CODE derive_pyramid(VL_RASTERATTR *attr)
{
  if (attr->max_level >= 0)
    return 0;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  Pyramid pyramid{};
  const auto of = [](const VL_RASBANDINFO *b) {
    const uint32_t flags = flags_of(b);
    return Pyramid{flags >> 16, flags & kBandInterpolation, (flags & kBandSkipLevelOne) != 0,
                   (flags & kBandAutoLevel) != 0};
  };
  if (!agreed(attr, of, &pyramid))
    return kNotAllowed;
  attr->max_level = static_cast<int32_t>(pyramid.max_level);
  attr->interpolation = static_cast<int32_t>(pyramid.interpolation);
  const auto set = [attr](uint32_t bit, bool on) {
    attr->flags = on ? attr->flags | bit : attr->flags & ~bit;
  };
  set(VL_RASTERATTR_SKIP_LEVEL_ONE, pyramid.skip_level_one);
  set(VL_RASTERATTR_AUTO_LEVEL, pyramid.auto_level);
  return 0;
}

} // namespace raster_attribute
