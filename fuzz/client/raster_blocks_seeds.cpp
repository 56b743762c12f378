// Seeds of fuzz_vlmclient_raster_blocks: blocks of every kind as the
// writers make them, behind their selector byte.
#include "common/seed_corpus.h"

#include "vlm_raster_blocks.h"
#include "vlm_raster_transforms.h"

#include <cstdlib>
#include <cstring>

namespace
{

void add_block(vlm_fuzz::Seeds &seeds, const std::string &name, uint8_t selector,
               VL_ERROR_CODE status, void *block, int32_t length)
{
  if (status != 0)
    return;
  const auto *bytes = static_cast<const uint8_t *>(block);
  seeds.add(name, {selector}, vlm_fuzz::Bytes(bytes, bytes + length));
  std::free(block);
}

VL_TRANSFORMINFO named(int32_t type)
{
  VL_TRANSFORMINFO record{};
  VLS_initialize_transforminfo(&record);
  record.type = type;
  std::strcpy(record.name, "seed");
  return record;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_raster_blocks)
{
  void *block = nullptr;
  int32_t length = 0;
  double histogram[4] = {1, 2, 3, 4};
  double breaks[3] = {10, 20, 30};
  VL_RASSTATS plain{0, 255, 127.5, 1, 3, 4, nullptr, histogram};
  add_block(seeds, "stats", 0, VLS_rasterband_stats_serialize(&plain, &block, &length), block,
            length);
  VL_RASSTATS explicit_bins{0, 255, 127.5, 1, 5, 4, breaks, histogram};
  add_block(seeds, "stats-explicit", 0,
            VLS_rasterband_stats_serialize(&explicit_bins, &block, &length), block, length);

  unsigned char rgb[6] = {255, 0, 0, 0, 255, 0};
  VL_RASCOLORMAP bytes{1, 0, 2, rgb};
  add_block(seeds, "colormap-rgb", 1, VLS_rasterband_colormap_serialize(&bytes, &block, &length),
            block, length);
  uint16_t rgba[4] = {1, 2, 3, 4};
  VL_RASCOLORMAP shorts{2, 1, 1, rgba};
  add_block(seeds, "colormap-rgba-shorts", 1,
            VLS_rasterband_colormap_serialize(&shorts, &block, &length), block, length);

  add_block(seeds, "metadata", 2, VLS_rasterband_metadata_serialize("a=b", 3, &block, &length),
            block, length);

  VL_TRANSFORMINFO polynomial = named(VL_TRANSFORM_POLYNOMIAL);
  polynomial.payload.polynomial.polynomial_type = 1;
  VL_TRANSFORMINFO projective = named(VL_TRANSFORM_PROJECTIVE);
  unsigned char data[3] = {1, 2, 3};
  VL_TRANSFORMINFO custom = named(VL_TRANSFORM_CUSTOM);
  custom.payload.custom = {7, 3, data};
  VL_TRANSFORMINFO *slots[4] = {&polynomial, nullptr, &projective, &custom};
  VL_RASTRANSFORMLIST list{2, slots};
  add_block(seeds, "transforms", 3, VLS_transform_list_serialize(&list, &block, &length), block,
            length);
  VL_TRANSFORMINFO *empty_slots[2] = {};
  VL_RASTRANSFORMLIST empty{1, empty_slots};
  add_block(seeds, "transforms-empty", 3, VLS_transform_list_serialize(&empty, &block, &length),
            block, length);
}
