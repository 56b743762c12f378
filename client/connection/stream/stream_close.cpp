// Ending a stream's current operation: the worker's side with request 46,
// the client's by releasing the operation's records and buffers.
#include "connection/stream/stream_members.h"
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_stream_ops.h"
#include "vlm_write_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_close(VL_STREAM *stream, int32_t reset)
{
  VLS_clear_stream_error(stream);
  VL_CONNECTION *connection = stream->connection;
  CHANLSYS *channel = connection->channel;
  // Buffered rows go first; the worker's verdict on them is the close's
  // unless the close itself fails.
  VL_ERROR_CODE flushed = 0;
  if (VLS_stream_has_pending_rows(stream, 1) != 0) {
    flushed = VLS_stream_flush(stream);
    if (flushed == network_error)
      return flushed;
  }
  if (VLS_stream_return_rowids(stream) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, CloseStream); status != 0)
    return status;
  if (CH_write_long(channel, stream->server_stream_id) != 0 || CH_write_long(channel, reset) != 0)
    return network_error;

  // The worker's status is read once the client's side is done.
  VLS_pool_buffer_put(connection, &stream->row_buffer);
  VLS_pool_buffer_put(connection, &stream->tile_buffer);
  streams::release_columns(*stream);
  if (reset != 0) {
    stream->state = VL_STREAM_STATE_FRESH;
    stream->operation = VL_STREAM_OP_NONE;
    stream->write_mode = 0;
    stream->logfile_only = 0;
    stream->row_locking = 0;
    streams::release_settings(*stream);
  } else if (stream->state != VL_STREAM_STATE_FRESH) {
    stream->state = VL_STREAM_STATE_CLOSED;
  }
  stream->file_info = nullptr;
  stream->ssa_filter_set = 0;
  streams::end_inflate(*stream);

  VL_ERROR_CODE status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  return status != 0 ? status : flushed;
}
