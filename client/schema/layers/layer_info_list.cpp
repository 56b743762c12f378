// Releasing a layer list.
#include "gk_coordref.h"
#include "vlm_layerinfo.h"

#include <cstdlib>

// The coordinate references are the list's own, so they are freed
// directly: going through the public coordinate-reference free would keep
// them when no connection is left, as when the last connection is freed.
extern "C" void VL_layer_free_info_list_API(int32_t count, VL_LAYERINFO **list)
{
  if (count < 1 || list == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    if (list[i] != nullptr)
      GkCoordRefFree(list[i]->coordref);
  std::free(list);
}
