// The layer a stream works on, by its table and column.
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "vlm_dbcolumn_defs.h"
#include "vlm_dblayers.h"

extern "C" VL_ERROR_CODE DB_stream_set_layer(DB_STREAM *stream, const char *table,
                                             const char *column)
{
  if (!stream || !table)
    return -66;
  VL_LAYERINFO *layer = nullptr;
  const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      stream->instance, stream, table, column, stream->default_owner, &layer);
  if (status == 0)
    db_stream_take_layer(stream, layer);
  return status;
}
