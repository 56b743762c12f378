// The getters of a raster attribute record read from a row: each answers
// from the record, deriving from the band records what is not yet known.
#include "raster/attribute/attribute_access.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_requests_api.h"

#include <cstring>

using namespace raster_attribute;

namespace
{

// A read-mode record and every output not null.
template <typename... Outputs>
VL_ERROR_CODE readable(const VL_RASTERATTR *attr, const Outputs *...outputs)
{
  if (const VL_ERROR_CODE status = read_record(attr); status != 0)
    return status;
  return ((outputs == nullptr) || ...) ? kInvalidPointer : 0;
}

bool is_empty(const VL_ENVELOPE &e)
{
  return e.minx > e.maxx || e.miny > e.maxy;
}

bool same(const VL_ENVELOPE &a, const VL_ENVELOPE &b)
{
  return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

// The origin every band gives through `origin_of`, kept in (*x, *y) of the
// record while it is unknown there (both 0).
template <typename OriginOf>
VL_ERROR_CODE common_origin(VL_RASTERATTR *attr, double *kept_x, double *kept_y, OriginOf origin_of)
{
  if (*kept_x == 0 && *kept_y == 0) {
    if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
      return status;
    double x0 = 0;
    double y0 = 0;
    if (const VL_ERROR_CODE status = origin_of(attr->band_list[0], &x0, &y0); status != 0)
      return status;
    for (int32_t i = 0; i < attr->num_bands; ++i) {
      double x = 0;
      double y = 0;
      if (const VL_ERROR_CODE status = origin_of(attr->band_list[i], &x, &y); status != 0)
        return status;
      if (x != x0 || y != y0)
        return kNotAllowed;
    }
    *kept_x = x0;
    *kept_y = y0;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_rasterattr_get_raster_info_API(VL_RASTERATTR *attr,
                                                           VL_RASTERINFO **raster_info)
{
  if (const VL_ERROR_CODE status = readable(attr, raster_info); status != 0)
    return status;
  if (attr->refreshed == 0) {
    const VL_ERROR_CODE status =
        VL_raster_get_info_by_id(static_cast<VL_CONNECTION *>(attr->connection), attr->rascol_id,
                                 attr->raster_id, attr->raster_info);
    if (status != 0)
      return status;
    attr->refreshed = 1;
  }
  *raster_info = attr->raster_info;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_image_size_API(VL_RASTERATTR *attr, int32_t *band_width,
                                                          int32_t *band_height, int32_t *num_bands)
{
  if (const VL_ERROR_CODE status = readable(attr, band_width, band_height, num_bands); status != 0)
    return status;
  if (const VL_ERROR_CODE status = derive_image_size(attr); status != 0)
    return status;
  *band_width = attr->band_width;
  *band_height = attr->band_height;
  *num_bands = attr->num_bands;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_tile_size_API(VL_RASTERATTR *attr, int32_t *tile_width,
                                                         int32_t *tile_height)
{
  if (const VL_ERROR_CODE status = readable(attr, tile_width, tile_height); status != 0)
    return status;
  if (const VL_ERROR_CODE status = derive_tile_size(attr); status != 0)
    return status;
  *tile_width = attr->tile_width;
  *tile_height = attr->tile_height;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_pixel_type_API(VL_RASTERATTR *attr, int32_t *pixel_type)
{
  if (const VL_ERROR_CODE status = readable(attr, pixel_type); status != 0)
    return status;
  if (const VL_ERROR_CODE status = derive_pixel_type(attr); status != 0)
    return status;
  *pixel_type = attr->pixel_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_compression_type_API(VL_RASTERATTR *attr,
                                                                int32_t *compression)
{
  if (const VL_ERROR_CODE status = readable(attr, compression); status != 0)
    return status;
  if (const VL_ERROR_CODE status = derive_compression(attr); status != 0)
    return status;
  *compression = static_cast<int32_t>(attr->compression & 0xFFFFu);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_extent_API(VL_RASTERATTR *attr, VL_ENVELOPE *envelope)
{
  if (const VL_ERROR_CODE status = readable(attr, envelope); status != 0)
    return status;
  if (!is_empty(attr->extent)) {
    *envelope = attr->extent;
    return 0;
  }
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  const VL_ENVELOPE first = attr->band_list[0]->extent;
  if (is_empty(first)) {
    *envelope = first;
    return kNoCoordref;
  }
  for (int32_t i = 1; i < attr->num_bands; ++i)
    if (!same(attr->band_list[i]->extent, first))
      return kNotAllowed;
  attr->extent = first;
  *envelope = first;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_tile_origin_API(VL_RASTERATTR *attr, double *x,
                                                           double *y)
{
  if (const VL_ERROR_CODE status = readable(attr, x, y); status != 0)
    return status;
  const VL_ERROR_CODE status =
      common_origin(attr, &attr->tile_origin_x, &attr->tile_origin_y,
                    [](const VL_RASBANDINFO *band, double *ox, double *oy) {
                      return VL_rasbandinfo_get_tile_origin(band, ox, oy);
                    });
  if (status != 0)
    return status;
  *x = attr->tile_origin_x;
  *y = attr->tile_origin_y;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_get_block_origin(VL_RASTERATTR *attr, double *x, double *y)
{
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(attr); status != 0)
    return status;
  if (attr->input_mode != 0 || attr->connection == nullptr)
    return kNotAllowed;
  if (x == nullptr || y == nullptr)
    return kInvalidPointer;
  const VL_ERROR_CODE status = common_origin(attr, &attr->block_origin_x, &attr->block_origin_y,
                                             VLS_rasbandinfo_get_block_origin);
  if (status != 0)
    return status;
  *x = attr->block_origin_x;
  *y = attr->block_origin_y;
  return 0;
}

extern "C" int32_t VLS_rasterattr_is_origin_set(const VL_RASTERATTR *attr)
{
  if (VLS_rasterattr_ok(attr) != 0)
    return 0;
  return static_cast<int32_t>(attr->flags & VL_RASTERATTR_ORIGIN_SET);
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_pyramid_info_API(VL_RASTERATTR *attr, int32_t *max_level,
                                                            int32_t *skip_level1,
                                                            int32_t *interpolation)
{
  if (const VL_ERROR_CODE status = readable(attr, max_level, skip_level1, interpolation);
      status != 0)
    return status;
  if (const VL_ERROR_CODE status = derive_pyramid(attr); status != 0)
    return status;
  *max_level = attr->max_level;
  *skip_level1 = (attr->flags & VL_RASTERATTR_SKIP_LEVEL_ONE) != 0 ? 1 : 0;
  *interpolation = attr->interpolation;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_max_level_API(VL_RASTERATTR *attr, int32_t *max_level,
                                                         int32_t *skip_level1)
{
  int32_t interpolation = 0;
  return VL_rasterattr_get_pyramid_info(attr, max_level, skip_level1, &interpolation);
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_pyramid_property_API(VL_RASTERATTR *attr,
                                                                const char *name, int32_t *value)
{
  if (const VL_ERROR_CODE status = readable(attr, name, value); status != 0)
    return status;
  if (const VL_ERROR_CODE status = derive_pyramid(attr); status != 0)
    return status;
  if (std::strcmp(name, "maxLevel") == 0)
    *value = attr->max_level;
  else if (std::strcmp(name, "interpolation") == 0)
    *value = attr->interpolation;
  else if (std::strcmp(name, "autoLevel") == 0)
    *value = (attr->flags & VL_RASTERATTR_AUTO_LEVEL) != 0 ? 1 : 0;
  else
    return kInvalidValue;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_rascol_id_API(VL_RASTERATTR *attr, int32_t *rascol_id)
{
  if (const VL_ERROR_CODE status = readable(attr, rascol_id); status != 0)
    return status;
  *rascol_id = attr->rascol_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_raster_id_API(VL_RASTERATTR *attr, int32_t *raster_id)
{
  if (const VL_ERROR_CODE status = readable(attr, raster_id); status != 0)
    return status;
  *raster_id = attr->raster_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_num_bands_API(VL_RASTERATTR *attr, int32_t *num_bands)
{
  if (const VL_ERROR_CODE status = readable(attr, num_bands); status != 0)
    return status;
  if (attr->num_bands == 0)
    if (const VL_ERROR_CODE status = VLS_rasterattr_get_bands(attr); status != 0)
      return status;
  *num_bands = attr->num_bands;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_rasterband_info_API(VL_RASTERATTR *attr,
                                                               VL_RASBANDINFO **band,
                                                               int32_t band_number)
{
  if (const VL_ERROR_CODE status = readable(attr, band); status != 0)
    return status;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  if (band_number < 1 || band_number > attr->num_bands)
    return kInvalidValue;
  *band = attr->band_list[band_number - 1];
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_get_rasterband_info_list_API(VL_RASTERATTR *attr,
                                                                    VL_RASBANDINFO ***band_list,
                                                                    int32_t *count)
{
  if (const VL_ERROR_CODE status = readable(attr, band_list, count); status != 0)
    return status;
  if (const VL_ERROR_CODE status = with_bands(attr); status != 0)
    return status;
  *band_list = attr->band_list;
  *count = attr->num_bands;
  return 0;
}
