// Raster band records: the tag test, creation, copy and release with the
// attachments a record owns.
#include "raster/records/record_access.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_transforms.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr char kLiveTag[4] = {'B', 'n', 'D', '\0'};
constexpr char kFreedTag[4] = {'d', 'N', 'b', '\0'};
constexpr VL_ERROR_CODE kNotInitialized = -243;

} // namespace

extern "C" void VLS_rasbandinfo_release_attachments(VL_RASBANDINFO *band)
{
  VLS_rasterband_stats_free(band->statistics);
  VLS_rasterband_colormap_free(band->colormap);
  VLS_transform_list_free(band->transforms);
  std::free(band->metadata);
  band->statistics = nullptr;
  band->colormap = nullptr;
  band->transforms = nullptr;
  band->metadata = nullptr;
}

extern "C" VL_ERROR_CODE VLS_rasterband_info_ok(const VL_RASBANDINFO *band)
{
  return band != nullptr && has_tag(band->tag, kLiveTag) ? 0 : kNotInitialized;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_create_API(VL_RASBANDINFO **band)
{
  if (band == nullptr)
    return kInvalidPointer;
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  *band = nullptr;
  auto *record = static_cast<VL_RASBANDINFO *>(std::calloc(1, sizeof(VL_RASBANDINFO)));
  if (record == nullptr)
    return kClientMemory;
  VLS_initialize_rasbandinfo(record);
  *band = record;
  return 0;
}

extern "C" void VL_rasbandinfo_free_API(VL_RASBANDINFO *band)
{
  if (VLS_rasterband_info_ok(band) != 0)
    return;
  std::memcpy(band->tag, kFreedTag, sizeof kFreedTag);
  VLS_rasbandinfo_release_attachments(band);
  std::free(band);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_duplicate_API(const VL_RASBANDINFO *src_band,
                                                      VL_RASBANDINFO *tgt_band)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (VLS_rasterband_info_ok(src_band) != 0 || VLS_rasterband_info_ok(tgt_band) != 0)
    return kNotInitialized;
  if (src_band == tgt_band)
    return 0;
  VLS_rasbandinfo_release_attachments(tgt_band);
  *tgt_band = *src_band;
  tgt_band->statistics = nullptr;
  tgt_band->colormap = nullptr;
  tgt_band->transforms = nullptr;
  tgt_band->metadata = nullptr;
  return 0;
}
