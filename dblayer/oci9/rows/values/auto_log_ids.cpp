#include "rows/values/auto_log_ids.h"

#include "core/stream/stream.h"
#include "vlm_dblog.h"

extern "C" VL_ERROR_CODE DB_log_add_id_list(DB_INSTANCE *instance, VL_LOG descriptor,
                                            const int32_t *ids, int32_t count);

int32_t db_stream_auto_log_ids(DB_STREAM *stream, const int32_t *feature_ids, int32_t feature_count,
                               const int32_t *row_ids, int32_t row_count)
{
  if (!stream->auto_log.on)
    return 0;
  const VL_LOG descriptor = stream->auto_log.descriptor;
  if (stream->auto_log.loginfo.flags & DB_LOG_LAYER_TARGET) {
    if (feature_count < 1)
      return 0;
    return DB_log_add_id_list(stream->instance, descriptor, feature_ids, feature_count);
  }
  if (row_count < 1)
    return 0;
  return DB_log_add_id_list(stream->instance, descriptor, row_ids, row_count);
}
