// A band's transform list: the slot blocks that the band holds and hands
// out (2 x count references, then the records), their copies and release.
#include "raster/records/transform_slots.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_transforms.h"

#include <cstdlib>

extern "C" void VL_rasbandinfo_free_transform_list_API(VL_TRANSFORMINFO **transform_list,
                                                       int32_t count)
{
  if (transform_list == nullptr)
    return;
  for (int32_t i = 0; i < 2 * count; ++i)
    if (transform_list[i] != nullptr)
      VLS_transform_info_reset(transform_list[i]);
  std::free(transform_list);
}

extern "C" void VLS_transform_list_free(VL_RASTRANSFORMLIST *list)
{
  if (list == nullptr)
    return;
  VL_rasbandinfo_free_transform_list(list->slots, list->count);
  std::free(list);
}

VL_ERROR_CODE transform_slots::copy(VL_TRANSFORMINFO *const *slots, int32_t count,
                                    VL_TRANSFORMINFO ***copy)
{
  *copy = nullptr;
  const auto slot_count = static_cast<size_t>(2 * int64_t{count});
  const size_t references = sizeof(VL_TRANSFORMINFO *) * slot_count;
  auto **block = static_cast<VL_TRANSFORMINFO **>(
      std::calloc(1, references + sizeof(VL_TRANSFORMINFO) * slot_count));
  if (block == nullptr)
    return -13;
  auto *records =
      reinterpret_cast<VL_TRANSFORMINFO *>(reinterpret_cast<unsigned char *>(block) + references);
  for (size_t i = 0; i < slot_count; ++i) {
    if (slots[i] == nullptr)
      continue;
    VLS_initialize_transforminfo(&records[i]);
    block[i] = &records[i];
    if (const VL_ERROR_CODE status = VL_transforminfo_duplicate_API(slots[i], &records[i]);
        status != 0) {
      VL_rasbandinfo_free_transform_list_API(block, count);
      return status;
    }
  }
  *copy = block;
  return 0;
}
