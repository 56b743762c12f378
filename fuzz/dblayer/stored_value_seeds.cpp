// Seeds of fuzz_vlmdbora_stored_value: the compressed form of the sample
// shapes, as a binary layer stores it.
#include <cstdlib>
#include <cstring>

#include "common/seed_corpus.h"
#include "geometry/sample_shapes.h"
#include "vlm_compressed_feature.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_stored_value)
{
  for (const vlm_fuzz::SampleShape &sample : vlm_fuzz::sample_shapes()) {
    VL_SHAPE record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(&record.geometry, sample.shape.get(), sizeof(GkShape));
    if (VLS_feature_compress(&record, 0) == 0) {
      seeds.add(sample.name, vlm_fuzz::Bytes(record.compressed,
                                            record.compressed + VLS_get_compressed_buffer_size(&record)));
    }
    std::free(record.compressed);
  }
}
