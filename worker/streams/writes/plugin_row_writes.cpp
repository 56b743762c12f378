// Writes through a stream's plug-in filter: each row written goes to the
// plug-in, and the rows it gives back are inserted, or the row it gives
// back is updated, in its place.
#include "plugins/plugin_host.h"
#include "streams/raster_load/raster_insert.h"
#include "streams/writes/raster_cell.h"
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
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE || row.indicators[i] != VL_IND_VALUE)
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

// The raster exchange that follows a row no written row took: refused
// with the plug-in's failure, or -4 when it gave no row.
VL_ERROR_CODE refuse_waiting_raster(CHANLSYS *channel, Server_Stream *stream, VL_ERROR_CODE status)
{
  return S_refuse_raster_load(channel, stream, status == 0 ? kNoMoreRows : status);
}

} // namespace

extern "C" VL_ERROR_CODE S_insert_plugin_rows(CHANLSYS *channel, Server_Stream *stream,
                                              int32_t has_xml, int32_t has_raster,
                                              int32_t *accepted, int32_t array_mode, int32_t flush)
{
  // Whether a raster follows the received row, for the first row the
  // plug-in gives back that has a raster value.
  bool raster_waits = has_raster && raster_cell::loaded_column(stream->row) >= 0;
  VL_ERROR_CODE status = SSA_stream_execute(stream, 0);
  while (status == 0) {
    if ((status = SSA_stream_fetch(stream)) != 0)
      break;
    if (!accepted) {
      // Only the first row given back with a raster value takes the
      // raster; the others hold none.
      const bool takes_raster = raster_waits && raster_cell::loaded_column(stream->row) >= 0;
      if (!takes_raster)
        raster_cell::clear(stream->row);
      status = S_execute_insert_row(channel, stream, 0, has_xml, takes_raster ? 1 : 0);
      raster_waits = raster_waits && !takes_raster;
    } else if ((status = verify_shapes(stream)) == 0) {
      status = S_execute_buffered_insert_row(stream, 0, has_xml, accepted, array_mode, flush);
    }
  }
  if (raster_waits)
    return refuse_waiting_raster(channel, stream, status == kNoMoreRows ? 0 : status);
  return status == kNoMoreRows ? 0 : status;
}

extern "C" VL_ERROR_CODE S_update_through_plugin(CHANLSYS *channel, Server_Stream *stream,
                                                 int16_t raster_index, int32_t has_xml,
                                                 int32_t *write)
{
  *write = 0;
  VL_ERROR_CODE status = SSA_stream_execute(stream, 0);
  if (status == 0 && (status = SSA_stream_fetch(stream)) == 0 &&
      (status = verify_shapes(stream)) == 0) {
    *write = 1;
    return 0;
  }
  S_free_row_lobs(has_xml, &stream->row);
  if (status == kNoMoreRows)
    status = 0;
  return raster_index >= 0 ? refuse_waiting_raster(channel, stream, status) : status;
}
