#include "query/filters/feature_fetch.h"

#include "core/stream/stream.h"
#include "layers/layer_storage.h"

int32_t db_fetch_feature_row(DB_STREAM *, int16_t *)
{
  return -83;
}

int32_t db_fetch_stream_feature(DB_STREAM *stream, int16_t *state)
{
  if (!stream->layer)
    return -20;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  if (kind == DB_LAYER_STORAGE_INVALID)
    return DB_LAYER_STORAGE_INVALID;
  return db_fetch_feature_row(stream, state);
}
