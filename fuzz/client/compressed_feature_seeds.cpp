// Seeds of fuzz_vlmclient_compressed_feature: the sample shapes as the
// compressor writes them, with z values, measures and an annotation.
#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"

#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_shape.h"

#include <cstdlib>
#include <cstring>
#include <string>

VLM_FUZZ_SEEDS(fuzz_vlmclient_compressed_feature)
{
  for (auto &[name, sample] : vlm_fuzz::sample_shapes()) {
    if (sample->numPoints == 0)
      continue;
    int32_t flags = 0;
    if (sample->zValues != nullptr)
      flags |= VL_ENTITY_Z;
    if (sample->mValues != nullptr)
      flags |= VL_ENTITY_MEASURES;
    for (bool annotated : {false, true}) {
      VL_SHAPE shape{};
      shape.geometry = *sample; // borrowed: only the compressed form is freed
      int32_t shape_flags = flags;
      if (annotated) {
        VLS_anno_create(&shape.anno);
        std::strcpy(shape.anno->text, "Main St");
        shape_flags |= VL_ENTITY_ANNOTATION;
      }
      if (VLS_feature_compress(&shape, shape_flags) == 0) {
        // The point count travels beside the buffer: two bytes before it.
        const int32_t size = VLS_get_compressed_buffer_size(&shape);
        const auto points = static_cast<uint16_t>(shape.geometry.numPoints);
        seeds.add(name + (annotated ? "-annotated" : ""),
                  {static_cast<uint8_t>(points & 0xff), static_cast<uint8_t>(points >> 8)},
                  vlm_fuzz::Bytes(shape.compressed, shape.compressed + size));
      }
      std::free(shape.compressed);
      VLS_anno_free(shape.anno);
    }
  }
}
