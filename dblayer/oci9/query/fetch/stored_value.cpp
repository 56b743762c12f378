#include "query/fetch/stored_value.h"

#include <cstring>

#include "core/stream/stream.h"
#include "query/fetch/feature_fetch_state.h"
#include "vlm_compressed_feature.h"

int32_t db_compressed_value_length(const uint8_t *value, int32_t available, int32_t *length)
{
  *length = 0;
  if (!value || available < VLS_COMP_HEADER_SIZE)
    return -27;
  int32_t payload = 0;
  const uint8_t *end = VLS_decode_varLONG(value, &payload);
  // A length that runs past its largest size decodes as 0: refused, as a
  // real 0 takes one byte.
  if (payload == 0 && end != value + 1)
    return -27;
  if (payload < 0 || payload > INT32_MAX - VLS_COMP_HEADER_SIZE)
    return -27;
  *length = payload + VLS_COMP_HEADER_SIZE;
  return 0;
}

int32_t db_store_compressed_value(DB_STREAM *stream, const uint8_t *value, int32_t available)
{
  int32_t length = 0;
  if (int32_t status = db_compressed_value_length(value, available, &length); status != 0)
    return status;
  if (length > available)
    return -27;
  VL_SHAPE &shape = stream->feature_fetch->shape;
  if (VLS_comp_feature_alloc_by_size(&shape, stream->layer->eflags, length) != 0)
    return -12;
  std::memcpy(shape.compressed, value, static_cast<size_t>(length));
  return 0;
}
