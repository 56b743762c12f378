// Release of a band's transform list with what its records own.
#include "vlm_raster_transforms.h"

#include <cstdlib>

extern "C" void VLS_transform_list_free(VL_RASTRANSFORMLIST *list)
{
  if (list == nullptr)
    return;
  if (list->slots != nullptr)
    for (int32_t i = 0; i < 2 * list->count; ++i)
      if (list->slots[i] != nullptr)
        VLS_transform_info_reset(list->slots[i]);
  std::free(list->slots);
  std::free(list);
}
