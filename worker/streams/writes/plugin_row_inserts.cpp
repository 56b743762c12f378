// Inserts through a stream's plug-in filter: each row written goes to the
// plug-in, and the rows it gives back are inserted in its place.
#include "plugins/plugin_host.h"
#include "streams/writes/row_writes.h"
#include "vlm_row.h"
#include "vlm_shape.h"

namespace
{

constexpr VL_ERROR_CODE kNoMoreRows = -4;

// The shapes of a row the plug-in gave back, checked as received ones are.
VL_ERROR_CODE verify_shapes(Server_Stream *stream)
{
  Row_Pointers &row = stream->row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_COLUMN_SHAPE || row.indicators[i] != VL_IND_VALUE)
      continue;
    const VL_ERROR_CODE status =
        S_verify_row_shape(static_cast<VL_SHAPE *>(row.values[i]), nullptr);
    if (status != 0) {
      stream->error.vlm_error = status;
      return status;
    }
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE S_insert_plugin_rows(CHANLSYS *channel, Server_Stream *stream,
                                              int32_t has_xml, int32_t has_raster,
                                              int32_t *accepted, int32_t array_mode, int32_t flush)
{
  VL_ERROR_CODE status = SSA_stream_execute(stream, 0);
  while (status == 0) {
    if ((status = SSA_stream_fetch(stream)) != 0)
      break;
    if (!accepted) {
      status = S_execute_insert_row(channel, stream, 0, has_xml, has_raster);
      has_raster = 0;
    } else if ((status = verify_shapes(stream)) == 0) {
      status = S_execute_buffered_insert_row(stream, 0, has_xml, accepted, array_mode, flush);
    }
  }
  return status == kNoMoreRows ? 0 : status;
}
