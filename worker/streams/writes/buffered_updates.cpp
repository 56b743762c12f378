// Buffered row updates: each request carries one buffer of rows, each
// naming its row by its last column, after the worker told the client how
// the earlier ones went.
#include "main/server_connection.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"
#include "streams/writes/raster_cell.h"
#include "streams/writes/row_writes.h"
#include "versions/row_locks.h"
#include "vlm_channel_values.h"
#include "vlm_row_buffer.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInvalidForStream = -128;

VL_ERROR_CODE store_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  stream->error.vlm_error = status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  return stream->error.vlm_error;
}

// Writes the row the stream holds, or with a plug-in filter the row it
// gives back (none: nothing written); a failure is stored on the stream.
// No raster load follows a buffered row: its raster cell names the raster
// the row takes, and the raster the row lets go is deleted once written.
VL_ERROR_CODE update_one(Server_Stream *stream, int32_t has_lob, int32_t has_xml)
{
  if (stream->plugin.ssa_loaded) {
    int32_t write = 0;
    const VL_ERROR_CODE filtered = S_update_through_plugin(nullptr, stream, -1, has_xml, &write);
    if (!write)
      return filtered == 0 ? 0 : store_failure(stream, filtered);
  }
  int32_t layer_id = 0, held = 0;
  VL_RASTERATTR cell{};
  int16_t raster_index = -1;
  SV_RASTER_UPDATE former{};
  VL_ERROR_CODE status = S_buffered_update_raster(stream, &cell, &raster_index, &former);
  if (status == 0) {
    const raster_cell::Swap swap(stream->row, raster_index, &cell);
    status = S_write_updated_row(stream, &layer_id, &held);
  }
  if (has_lob || has_xml)
    S_free_row_lobs(has_xml, &stream->row);
  status = S_finish_updated_row(stream, status, layer_id, &held);
  if (status == 0)
    S_raster_update_commit(stream, &former);
  S_raster_update_free(&former);
  return status == 0 ? 0 : store_failure(stream, status);
}

} // namespace

extern "C" {

VL_ERROR_CODE S_buffered_update_row(CHANLSYS *channel, Server_Stream *stream, int32_t,
                                    int32_t *answered)
{
  *answered = 0;
  if (stream->operation_kind != SV_STREAM_OPERATION_UPDATE_ROW)
    stream->error.vlm_error = kInvalidForStream;
  VL_ERROR_CODE status = 0;
  SB_Buffer *buffer = S_receive_write_buffer(channel, stream, answered, &status);
  if (!buffer)
    return status;
  int32_t has_lob = 0, has_xml = 0;
  if ((status = S_prepare_row_locks(stream, 1, DB_ROW_LOCK_DEFAULT_CAPACITY)) != 0) {
    // The rows are read all the same, to keep the channel in step.
    store_failure(stream, status);
    if (!SB_is_out_of_band(buffer))
      S_drain_buffered_rows(channel, stream);
    else if (S_receive_row(channel, stream, &has_lob, &has_xml, nullptr) == 0)
      S_free_row_lobs(has_xml, &stream->row);
    return status;
  }
  if (SB_is_out_of_band(buffer)) {
    if ((status = S_receive_row(channel, stream, &has_lob, &has_xml, nullptr)) != 0)
      return store_failure(stream, status);
    return update_one(stream, has_lob, has_xml);
  }
  status = 0;
  while (status == 0 && SB_get_row(buffer, &stream->row) == 0) {
    status = S_take_buffered_row(channel, stream, buffer, &has_lob, &has_xml);
    if (status == 0)
      status = update_one(stream, has_lob, has_xml);
    else
      S_free_row_lobs(has_xml, &stream->row);
  }
  if (status != 0)
    S_drain_buffered_rows(channel, stream);
  return status;
}

VL_ERROR_CODE execute_buffered_update_row(CHANLSYS *channel, Server_Stream *stream, int32_t flags)
{
  int32_t answered = 0;
  return S_buffered_update_row(channel, stream, flags, &answered);
}

} // extern "C"
