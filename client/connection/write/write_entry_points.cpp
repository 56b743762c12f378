// The public write operations, each passing the call to its
// implementation.
#include "vlm_write_api.h"

extern "C" {

VL_ERROR_CODE VL_stream_set_write_mode(VL_STREAM *stream, int32_t buffered)
{
  return VL_stream_set_write_mode_API(stream, buffered);
}

VL_ERROR_CODE VL_stream_flush_buffered_writes(VL_STREAM *stream)
{
  return VL_stream_flush_buffered_writes_API(stream);
}

VL_ERROR_CODE VL_stream_last_inserted_row_id(VL_STREAM *stream, int32_t *last_row_id)
{
  return VL_stream_last_inserted_row_id_API(stream, last_row_id);
}

VL_ERROR_CODE VL_stream_last_inserted_raster_id(VL_STREAM *stream, int32_t *last_raster_id)
{
  return VL_stream_last_inserted_raster_id_API(stream, last_raster_id);
}

} // extern "C"
