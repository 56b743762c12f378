// The raster attribute record's life cycle: the tag, the values of a new
// record of each mode, the clearing between fetched rows, the band fetch
// and the release of what the record owns. Also the band and constraint
// records made ready for the values of a fetched row.
#include "raster/attribute/attribute_access.h"
#include "vlm_connection.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"

#include <cstdlib>
#include <cstring>

using namespace raster_attribute;

namespace
{

constexpr char kBandTag[4] = {'B', 'n', 'D', '\0'};
constexpr char kAttributeTag[4] = {'A', 't', 'R', '\0'};
constexpr char kFreedTag[4] = {'r', 'T', 'a', '\0'};
constexpr char kConstraintTag[4] = {'F', 't', 'R', '\0'};
constexpr double kEmptyMinimum = 9223372036854775808.0; // 2^63

void empty_extent(VL_ENVELOPE &extent)
{
  extent.minx = kEmptyMinimum;
  extent.miny = kEmptyMinimum;
  extent.maxx = 0;
  extent.maxy = 0;
}

} // namespace

namespace raster_attribute
{

VL_ERROR_CODE live(const VL_RASTERATTR *attr)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_rasterattr_ok(attr);
}

VL_ERROR_CODE input_record(const VL_RASTERATTR *attr)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  return attr->input_mode == 1 ? 0 : kNotAllowed;
}

VL_ERROR_CODE read_record(const VL_RASTERATTR *attr)
{
  if (const VL_ERROR_CODE status = live(attr); status != 0)
    return status;
  return attr->input_mode == 0 && attr->connection != nullptr ? 0 : kNotAllowed;
}

VL_ERROR_CODE with_bands(VL_RASTERATTR *attr)
{
  if (attr->num_bands == 0)
    if (const VL_ERROR_CODE status = VLS_rasterattr_get_bands(attr); status != 0)
      return status;
  return attr->num_bands > 0 && attr->band_list != nullptr ? 0 : kNotAllowed;
}

void release_bands(VL_RASTERATTR *attr)
{
  VL_rasterband_free_info_list_API(attr->num_bands, attr->band_list);
  attr->band_list = nullptr;
  attr->num_bands = 0;
}

} // namespace raster_attribute

extern "C" VL_ERROR_CODE VLS_initialize_rasbandinfo(VL_RASBANDINFO *band)
{
  std::memcpy(band->tag, kBandTag, sizeof kBandTag);
  empty_extent(band->extent);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_ok(const VL_RASTERATTR *attr)
{
  return attr != nullptr && std::memcmp(attr->tag, kAttributeTag, sizeof kAttributeTag) == 0
             ? 0
             : kNotInitialized;
}

extern "C" VL_ERROR_CODE VLS_initialize_rasterattr(VL_RASTERATTR *attr, int32_t input_mode)
{
  std::memcpy(attr->tag, kAttributeTag, sizeof kAttributeTag);
  if (input_mode != 0) {
    attr->input_mode = 1;
  } else {
    attr->compression = kUnknownCompression;
    attr->max_level = -1;
  }
  attr->mosaic_mode = 0;
  attr->import_mode = 0;
  attr->mask_mode = 0;
  attr->interpolation = 0;
  empty_extent(attr->extent);
  auto *raster = static_cast<VL_RASTERINFO *>(std::calloc(1, sizeof(VL_RASTERINFO)));
  if (raster == nullptr)
    return kClientMemory;
  VLS_initialize_rasterinfo(raster);
  attr->raster_info = raster;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasterattr_create_API(VL_RASTERATTR **attr, int32_t input_mode)
{
  if (attr == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  auto *record = static_cast<VL_RASTERATTR *>(std::calloc(1, sizeof(VL_RASTERATTR)));
  if (record == nullptr)
    return kClientMemory;
  if (const VL_ERROR_CODE status = VLS_initialize_rasterattr(record, input_mode); status != 0) {
    std::free(record);
    return status;
  }
  *attr = record;
  return 0;
}

extern "C" void VL_rasterattr_free_API(VL_RASTERATTR *attr)
{
  if (attr == nullptr)
    return;
  std::memcpy(attr->tag, kFreedTag, sizeof kFreedTag);
  std::free(attr->raster_info);
  release_bands(attr);
  if (attr->colormap_length >= 1)
    std::free(attr->colormap);
  std::free(attr);
}

extern "C" VL_ERROR_CODE VL_rasterattr_duplicate_API(const VL_RASTERATTR *source,
                                                     VL_RASTERATTR *target)
{
  if (const VL_ERROR_CODE status = live(source); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_rasterattr_ok(target); status != 0)
    return status;
  return kFailed;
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
  a.compression = kUnknownCompression;
  a.max_level = -1;
  release_bands(attribute);
  empty_extent(a.extent);
  a.tile_origin_x = 0;
  a.tile_origin_y = 0;
  a.block_origin_x = 0;
  a.block_origin_y = 0;
}

extern "C" VL_ERROR_CODE VLS_rasterattr_get_bands(VL_RASTERATTR *attr)
{
  VL_RASTERINFO raster{};
  VLS_initialize_rasterinfo(&raster);
  raster.raster_id = attr->raster_id;
  raster.rastercolumn_id = attr->rascol_id;
  return VL_raster_get_bands(static_cast<VL_CONNECTION *>(attr->connection), &raster,
                             &attr->band_list, &attr->num_bands);
}

extern "C" VL_ERROR_CODE VLS_initialize_rasconstraint(VL_RASCONSTRAINT *constraint)
{
  std::memcpy(constraint->tag, kConstraintTag, sizeof kConstraintTag);
  constraint->num_bands = -1;
  constraint->interleave = 2;
  return 0;
}
