// The readers of a raster band's blocks. The first byte picks the reader:
// 0 statistics, 1 colour map, 2 metadata, 3 transform list; the rest is
// the block. What a reader accepts is written again.
#include "vlm_raster_blocks.h"
#include "vlm_raster_transforms.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

template <typename Record>
void rewrite(VL_ERROR_CODE (*serialize)(const Record *, void **, int32_t *), const Record *record)
{
  void *block = nullptr;
  int32_t length = 0;
  if (serialize(record, &block, &length) == 0)
    std::free(block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > (1u << 20))
    return 0;
  // An exact copy, so that a read past the block is caught.
  const auto length = static_cast<int32_t>(size - 1);
  void *block = std::malloc(size);
  std::memcpy(block, data + 1, size - 1);
  switch (data[0] % 4) {
  case 0: {
    VL_RASSTATS *stats = VLS_rasterband_stats_deserialize(block, length);
    rewrite(VLS_rasterband_stats_serialize, stats);
    VLS_rasterband_stats_free(stats);
    break;
  }
  case 1: {
    VL_RASCOLORMAP *colormap = VLS_rasterband_colormap_deserialize(block, length);
    rewrite(VLS_rasterband_colormap_serialize, colormap);
    VLS_rasterband_colormap_free(colormap);
    break;
  }
  case 2: {
    const void *metadata = nullptr;
    int32_t metadata_length = 0;
    if (VLS_rasterband_metadata_data(block, length, &metadata, &metadata_length) == 0) {
      void *again = nullptr;
      int32_t again_length = 0;
      if (VLS_rasterband_metadata_serialize(metadata, metadata_length, &again, &again_length) == 0)
        std::free(again);
    }
    break;
  }
  default: {
    VL_RASTRANSFORMLIST *list = VLS_transform_list_deserialize(block, length);
    rewrite(VLS_transform_list_serialize, list);
    VLS_transform_list_free(list);
    break;
  }
  }
  std::free(block);
  return 0;
}
