// A band's colour map: the getter that fetches it on first use, the setter
// that replaces or removes it.
#include "raster/records/record_access.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"

#include <cstdlib>

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kNoColormap = -309;
constexpr VL_ERROR_CODE kNotAllowed = -296;

} // namespace

extern "C" int32_t VL_rasbandinfo_has_colormap_API(const VL_RASBANDINFO *band)
{
  return usable(VLS_rasterband_info_ok, band) == 0 &&
         (band->band_flags & VL_RASBAND_COLORMAP) != 0;
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_get_colormap_API(VL_RASBANDINFO *band,
                                                         int32_t *colormap_type,
                                                         int32_t *data_type, int32_t *count,
                                                         void **data)
{
  if (const VL_ERROR_CODE status =
          usable(VLS_rasterband_info_ok, band, colormap_type, data_type, count, data);
      status != 0)
    return status;
  if ((band->band_flags & VL_RASBAND_COLORMAP) == 0)
    return kNoColormap;
  if (band->colormap == nullptr) {
    if (band->connection == nullptr)
      return kNotAllowed;
    if (const VL_ERROR_CODE status = VLS_rasterband_get_colormap(band); status != 0)
      return status;
  }
  const VL_RASCOLORMAP &colormap = *band->colormap;
  const auto bytes = static_cast<size_t>(VLS_rasterband_colormap_bytes(&colormap));
  void *copy = std::malloc(bytes);
  if (copy == nullptr)
    return kClientMemory;
  std::memcpy(copy, colormap.entries, bytes);
  *colormap_type = colormap.colormap_type;
  *data_type = colormap.data_type;
  *count = colormap.count;
  *data = copy;
  return 0;
}

extern "C" void VL_rasbandinfo_free_colormap_API(void *data)
{
  std::free(data);
}

extern "C" VL_ERROR_CODE VL_rasbandinfo_set_colormap_API(VL_RASBANDINFO *band,
                                                         int32_t colormap_type,
                                                         int32_t data_type, int32_t count,
                                                         const void *data)
{
  if (const VL_ERROR_CODE status = usable(VLS_rasterband_info_ok, band); status != 0)
    return status;
  return VLS_rasbandinfo_set_colormap(band, colormap_type, data_type, count, data);
}

extern "C" VL_ERROR_CODE VLS_rasbandinfo_set_colormap(VL_RASBANDINFO *band, int32_t colormap_type,
                                                      int32_t data_type, int32_t count,
                                                      const void *data)
{
  if (colormap_type == 0) {
    VLS_rasterband_colormap_free(band->colormap);
    band->colormap = nullptr;
    band->band_flags &= ~VL_RASBAND_COLORMAP;
    band->update_mask |= VL_RASBAND_CHANGED_COLORMAP;
    return 0;
  }
  if (count < 1 || (data_type != VLS_COLORMAP_BYTE && data_type != VLS_COLORMAP_SHORT))
    return kInvalidValue;
  if (data == nullptr)
    return kInvalidPointer;
  const VL_RASCOLORMAP shape{colormap_type, data_type, count, nullptr};
  const auto bytes = static_cast<size_t>(VLS_rasterband_colormap_bytes(&shape));
  void *entries = std::malloc(bytes);
  auto *colormap = band->colormap != nullptr
                       ? band->colormap
                       : static_cast<VL_RASCOLORMAP *>(std::calloc(1, sizeof(VL_RASCOLORMAP)));
  if (entries == nullptr || colormap == nullptr) {
    std::free(entries);
    if (colormap != band->colormap)
      std::free(colormap);
    return kClientMemory;
  }
  std::memcpy(entries, data, bytes);
  std::free(colormap->entries);
  *colormap = VL_RASCOLORMAP{colormap_type, data_type, count, entries};
  band->colormap = colormap;
  band->band_flags |= VL_RASBAND_COLORMAP;
  band->update_mask |= VL_RASBAND_CHANGED_COLORMAP;
  return 0;
}
