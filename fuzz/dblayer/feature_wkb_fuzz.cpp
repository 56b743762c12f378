// Reads stored well-known binary into a shape record as a WKB layer's
// feature fetch does. The first byte picks the layer's z and measure flags.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gk_coordref.h"
#include "layers/feature_wkb.h"
#include "vlm_compressed_feature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 1 << 16)
    return 0;
  VL_LAYERINFO layer{};
  if (GkCoordRefCreate(&layer.coordref) != GK_SUCCESS)
    return 0;
  layer.eflags = 0x02000000 | ((data[0] & 1) ? VL_ENTITY_Z : 0) |
                 ((data[0] & 2) ? VL_ENTITY_MEASURES : 0);
  VL_SHAPE shape;
  std::memset(&shape, 0, sizeof shape);
  if (db_comp_feature_from_wkb(data + 1, static_cast<int32_t>(size - 1), &layer, &shape) == 0)
    VLS_comp_feature_free(&shape);
  GkCoordRefFree(shape.geometry.coordRef);
  GkCoordRefFree(layer.coordref);
  return 0;
}
