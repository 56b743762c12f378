// A band's transform list and TDB metadata: the getters that fetch them on
// first use, the setters that replace or remove them. A removed list or
// block stays held until it is replaced or the band is freed.
#include "raster/records/record_access.h"
#include "raster/records/transform_slots.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_transforms.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kNotAllowed = -296;
constexpr VL_ERROR_CODE kNoTransformList = -378;
constexpr VL_ERROR_CODE kNoMetadata = -403;
// Length word and the byte 0 in front of the data.
constexpr int32_t kMetadataHead = 5;

} // namespace

extern "C" int32_t VL_rasbandinfo_has_transform_list_API(const VL_RASBANDINFO *band)
{
  return usable(VLS_rasterband_info_ok, band) == 0 &&
         (band->band_flags & VL_RASBAND_TRANSFORMS) != 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_transform_list_API(VL_RASBANDINFO *band,
                                                               VL_TRANSFORMINFO ***transform_list,
                                                               int32_t *count)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band, transform_list, count);
      status != 0)
    return status;
  if (band->connection == nullptr)
    return kNotAllowed;
  if ((band->band_flags & VL_RASBAND_TRANSFORMS) == 0)
    return kNoTransformList;
  if (const VL_ERROR_CODE status = VLS_rasterband_get_transform_list(band); status != 0)
    return status;
  const VL_RASTRANSFORMLIST &held = *band->transforms;
  if (const VL_ERROR_CODE status = transform_slots::copy(held.slots, held.count, transform_list);
      status != 0)
    return status;
  *count = held.count;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_transform_list_API(VL_RASBANDINFO *band,
                                                               VL_TRANSFORMINFO **transform_list,
                                                               int32_t count)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band); status != 0)
    return status;
  if (transform_list == nullptr && count == 0) {
    band->band_flags &= ~VL_RASBAND_TRANSFORMS;
    band->update_mask |= VL_RASBAND_CHANGED_TRANSFORMS;
    return 0;
  }
  if (count < 1)
    return kInvalidValue;
  if (transform_list == nullptr)
    return kInvalidPointer;
  VL_TRANSFORMINFO **slots = nullptr;
  if (const VL_ERROR_CODE status = transform_slots::copy(transform_list, count, &slots);
      status != 0)
    return status;
  VL_RASTRANSFORMLIST *held = band->transforms;
  if (held == nullptr) {
    held = static_cast<VL_RASTRANSFORMLIST *>(std::calloc(1, sizeof(VL_RASTRANSFORMLIST)));
    if (held == nullptr) {
      VL_rasbandinfo_free_transform_list(slots, count);
      return kClientMemory;
    }
    band->transforms = held;
  } else {
    VL_rasbandinfo_free_transform_list(held->slots, held->count);
  }
  held->count = count;
  held->slots = slots;
  band->band_flags |= VL_RASBAND_TRANSFORMS;
  band->update_mask |= VL_RASBAND_CHANGED_TRANSFORMS;
  return 0;
}

extern "C" int32_t VL_rasbandinfo_has_tdb_metadata_API(const VL_RASBANDINFO *band)
{
  return usable(VLS_rasterband_info_ok, band) == 0 &&
         (band->band_flags & VL_RASBAND_METADATA) != 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_tdb_metadata_API(VL_RASBANDINFO *band,
                                                             void **metadata, int32_t *length)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band, metadata, length);
      status != 0)
    return status;
  if ((band->band_flags & VL_RASBAND_METADATA) == 0)
    return kNoMetadata;
  if (band->metadata == nullptr) {
    if (band->connection == nullptr)
      return kNotAllowed;
    if (const VL_ERROR_CODE status = VLS_rasterband_get_tdb_metadata(band); status != 0)
      return status;
  }
  const auto stated = static_cast<int32_t>(VLS_rasterband_get_serialized_length(band->metadata));
  const void *data = nullptr;
  int32_t data_length = 0;
  if (stated <= kMetadataHead ||
      VLS_rasterband_metadata_data(band->metadata, stated, &data, &data_length) != 0) {
    *metadata = nullptr;
    *length = 0;
    return 0;
  }
  void *copy = std::malloc(static_cast<size_t>(data_length));
  if (copy == nullptr)
    return kClientMemory;
  std::memcpy(copy, data, static_cast<size_t>(data_length));
  *metadata = copy;
  *length = data_length;
  return 0;
}

extern "C" void VL_rasbandinfo_free_tdb_metadata_API(void *metadata)
{
  std::free(metadata);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_tdb_metadata_API(VL_RASBANDINFO *band,
                                                             const void *metadata, int32_t length)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band); status != 0)
    return status;
  if (metadata == nullptr && length == 0) {
    band->band_flags &= ~VL_RASBAND_METADATA;
    band->update_mask |= VL_RASBAND_CHANGED_METADATA;
    return 0;
  }
  if (length < 1)
    return kInvalidValue;
  if (metadata == nullptr)
    return kInvalidPointer;
  void *block = nullptr;
  int32_t block_length = 0;
  if (const VL_ERROR_CODE status =
          VLS_rasterband_metadata_serialize(metadata, length, &block, &block_length);
      status != 0)
    return status == -999 ? kClientMemory : status;
  std::free(band->metadata);
  band->metadata = static_cast<VL_RASMETADATA_S *>(block);
  band->band_flags |= VL_RASBAND_METADATA;
  band->update_mask |= VL_RASBAND_CHANGED_METADATA;
  return 0;
}
