// The geometry of a raster read from a row at each pyramid level: image
// size, where the first pixel lies in its first tile, and the extent. Each
// level halves the one below in whole pixels from the image's position in
// the tile grid, not by scaling the extent.
#include "raster/attribute/attribute_access.h"
#include "vlm_record_checks.h"

#include <cstdint>

using namespace raster_attribute;

namespace
{

struct Level {
  int64_t px = 0; // first pixel, counted from the grid origin
  int64_t py = 0;
  int64_t ex = 0; // one past the last pixel
  int64_t ey = 0;
  double cx = 0; // cell size
  double cy = 0;
  double ox = 0; // grid origin
  double oy = 0;
};

// Everything a level is computed from, read through the traced getters.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bands = 0;
  int32_t tile_width = 0;
  int32_t tile_height = 0;
  VL_ENVELOPE extent{};
};

// The grid origin: the block origin when the first band's grid is aligned
// on it, else the tile origin.
VL_ERROR_CODE grid_origin(VL_RASTERATTR *attr, double *x, double *y)
{
  const auto flags = static_cast<uint32_t>(attr->band_list[0]->band_flags);
  if ((flags & kBandGridOnBlockOrigin) != 0)
    return VLS_rasterattr_get_block_origin(attr, x, y);
  return VL_rasterattr_get_tile_origin(attr, x, y);
}

// Level 0 of an image with an extent; -66 for an image one pixel across,
// whose cell size is unknown, or a tile size that is not positive.
VL_ERROR_CODE first_level(VL_RASTERATTR *attr, const Image &image, Level *level)
{
  if (image.width < 2 || image.height < 2)
    return kInvalidValue;
  const VL_ENVELOPE &e = image.extent;
  level->cx = (e.maxx - e.minx) / (image.width - 1);
  level->cy = (e.maxy - e.miny) / (image.height - 1);
  if (const VL_ERROR_CODE status = grid_origin(attr, &level->ox, &level->oy); status != 0)
    return status;
  if (!(level->ox == e.minx && level->oy == e.maxy)) {
    int64_t block_x = 0;
    int64_t block_y = 0;
    const VL_ERROR_CODE status = VLS_get_block_offset_xy(
        e.minx - level->ox, level->oy - e.maxy, image.tile_width, image.tile_height, level->cx,
        level->cy, &level->px, &level->py, &block_x, &block_y);
    if (status != 0)
      return status;
  }
  level->ex = level->px + image.width;
  level->ey = level->py + image.height;
  return 0;
}

// Past this many halvings every value has stopped changing (the cell size
// has overflowed to infinity), so a huge level costs no more.
constexpr int32_t kLevelsThatChange = 2100;

void halve(Level *level, int32_t times)
{
  for (int32_t i = 0; i < times && i < kLevelsThatChange; ++i) {
    level->ex = (level->ex + 1) / 2;
    level->ey = (level->ey + 1) / 2;
    level->px >>= 1;
    level->py >>= 1;
    level->ox += level->cx / 2;
    level->oy -= level->cy / 2;
    level->cx *= 2;
    level->cy *= 2;
  }
}

// The extent is read last for the sizes and first for the extents by
// level, whose first failure is the extent's.
VL_ERROR_CODE read_image(VL_RASTERATTR *attr, Image *image, VL_ERROR_CODE *extent_status,
                         bool extent_first = false)
{
  if (extent_first && (*extent_status = VL_rasterattr_get_extent(attr, &image->extent)) != 0)
    return *extent_status;
  if (const VL_ERROR_CODE status =
          VL_rasterattr_get_image_size(attr, &image->width, &image->height, &image->bands);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status =
          VL_rasterattr_get_tile_size(attr, &image->tile_width, &image->tile_height);
      status != 0)
    return status;
  if (image->tile_width < 1 || image->tile_height < 1)
    return kInvalidValue;
  if (extent_first)
    return 0;
  *extent_status = VL_rasterattr_get_extent(attr, &image->extent);
  return *extent_status == 0 || *extent_status == kNoCoordref ? 0 : *extent_status;
}

VL_ERROR_CODE level_checks(VL_RASTERATTR *attr, bool outputs_given, int32_t level)
{
  if (const VL_ERROR_CODE status = read_record(attr); status != 0)
    return status;
  if (!outputs_given)
    return kInvalidPointer;
  return level < 0 ? kInvalidValue : 0;
}

} // namespace

extern "C" VL_ERROR_CODE
VL_rasterattr_get_image_size_by_level_API(VL_RASTERATTR *attr, int32_t *width, int32_t *height,
                                          int32_t *offset_x, int32_t *offset_y, int32_t *num_bands,
                                          int32_t level)
{
  const bool given = width != nullptr && height != nullptr && offset_x != nullptr &&
                     offset_y != nullptr && num_bands != nullptr;
  if (const VL_ERROR_CODE status = level_checks(attr, given, level); status != 0)
    return status;
  Image image;
  VL_ERROR_CODE extent_status = 0;
  if (const VL_ERROR_CODE status = read_image(attr, &image, &extent_status); status != 0)
    return status;
  Level at;
  if (extent_status == kNoCoordref) {
    at.ex = image.width;
    at.ey = image.height;
  } else if (const VL_ERROR_CODE status = first_level(attr, image, &at); status != 0) {
    return status;
  }
  halve(&at, level);
  *width = static_cast<int32_t>(at.ex - at.px);
  *height = static_cast<int32_t>(at.ey - at.py);
  *offset_x = static_cast<int32_t>(at.px % image.tile_width);
  *offset_y = static_cast<int32_t>(at.py % image.tile_height);
  *num_bands = image.bands;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_extent_by_level_API(VL_RASTERATTR *attr,
                                                               VL_ENVELOPE *envelope,
                                                               double *offset_x, double *offset_y,
                                                               int32_t level)
{
  const bool given = envelope != nullptr && offset_x != nullptr && offset_y != nullptr;
  if (const VL_ERROR_CODE status = level_checks(attr, given, level); status != 0)
    return status;
  Image image;
  VL_ERROR_CODE extent_status = 0;
  if (const VL_ERROR_CODE status = read_image(attr, &image, &extent_status, true); status != 0)
    return status;
  Level at;
  if (const VL_ERROR_CODE status = first_level(attr, image, &at); status != 0)
    return status;
  halve(&at, level);
  envelope->minx = at.ox + at.cx * static_cast<double>(at.px);
  envelope->maxy = at.oy - at.cy * static_cast<double>(at.py);
  envelope->maxx = at.ox + at.cx * static_cast<double>(at.ex - 1);
  envelope->miny = at.oy - at.cy * static_cast<double>(at.ey - 1);
  *offset_x = at.cx * static_cast<double>(at.px % image.tile_width);
  *offset_y = -(at.cy * static_cast<double>(at.py % image.tile_height));
  return 0;
}
