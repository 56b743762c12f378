#include "query/filters/feature_fetch.h"

#include "core/stream/stream.h"
#include "layers/fetch/feature_fetch.h"
#include "layers/fetch/feature_fetch_state.h"
#include "layers/layer_storage.h"

int32_t db_fetch_feature_row(DB_STREAM *stream, int16_t *state)
{
  DB_FEATURE_FETCH *fetch = db_feature_fetch(stream);
  if (!fetch)
    return -66;
  if (stream->query_plan == DB_PLAN_SEPARATE && fetch->rows_left == 0) {
    if (fetch->end_marker == 1403) {
      fetch->end_marker = 0;
      return -4;
    }
    if (int32_t status = db_array_fetch_features(stream); status != 0) {
      *state = 1;
      return status == 1403 ? -4 : status;
    }
  }
  if (int32_t status = db_copy_feature_row(stream, -1); status != 0)
    return status;
  const int32_t row = fetch->rows_in_batch - fetch->rows_left - 1;
  const bool row_in_arrays = row >= 0 && row < static_cast<int32_t>(fetch->points_indicators.size());
  *state = row_in_arrays && fetch->points_indicators[row] == -1 ? 1 : 2;
  return 0;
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
  // The execution of a layer query does not set up the feature arrays by
  // storage kind yet.
  if (!db_feature_fetch(stream))
    return -83;
  return db_fetch_feature_row(stream, state);
}
