// Copies a fetched compressed-feature value into a stream's shape record
// as the feature fetch does (its header's length checked against the bytes
// at hand), then reads the copy back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/stream/stream.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/fetch/stored_value.h"
#include "vlm_compressed_feature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 16)
    return 0;
  auto *stream = static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM)));
  VL_LAYERINFO layer{};
  layer.eflags = 0x01000000;
  stream->layer = &layer;
  stream->feature_fetch = new DB_FEATURE_FETCH;
  VL_SHAPE &shape = stream->feature_fetch->shape;
  if (db_store_compressed_value(stream, data, static_cast<int32_t>(size)) == 0) {
    int32_t length = 0;
    if (db_compressed_value_length(shape.compressed, VLS_COMP_HEADER_SIZE, &length) != 0 ||
        length > static_cast<int32_t>(size) || std::memcmp(shape.compressed, data, length) != 0) {
      std::abort();
    }
  }
  VLS_comp_feature_free(&shape);
  delete stream->feature_fetch;
  std::free(stream);
  return 0;
}
