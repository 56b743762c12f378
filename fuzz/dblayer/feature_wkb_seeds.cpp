// Seeds of fuzz_vlmdbora_feature_wkb: the well-known binary of the sample
// shapes, as the WKB layers' writer makes it.
#include <cstdlib>
#include <cstring>

#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"
#include "layers/feature_wkb.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_feature_wkb)
{
  uint8_t *buffer = nullptr;
  int32_t capacity = 0;
  for (const vlm_fuzz::SampleShape &sample : vlm_fuzz::sample_shapes()) {
    VL_SHAPE record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record.geometry, sample.shape.get(), sizeof(GkShape));
    int32_t size = 0;
    if (db_feature_to_wkb(&record, sample.shape->coordRef, &buffer, &capacity, &size) == 0)
      seeds.add(sample.name, {0}, vlm_fuzz::Bytes(buffer, buffer + size));
  }
  std::free(buffer);
}
