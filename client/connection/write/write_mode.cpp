// The write mode of a stream and the flush of the rows it buffered, on
// request or when the stream or its connection ends.
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_row_buffer.h"
#include "vlm_stream_ops.h"
#include "vlm_write_api.h"
#include "vlm_write_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr VL_ERROR_CODE invalid_operation = -128;

bool may_buffer(const VL_STREAM &stream)
{
  return stream.operation == VL_STREAM_OP_INSERT || stream.operation == VL_STREAM_OP_UPDATE_BY_ID ||
         stream.operation == VL_STREAM_OP_PLUGIN_CALL;
}

// The streams whose rows a commit or a free must send first.
bool flushed_with_connection(const VL_STREAM &stream)
{
  return (stream.operation == VL_STREAM_OP_INSERT ||
          stream.operation == VL_STREAM_OP_UPDATE_BY_ID) &&
         stream.write_mode == 1 && stream.state == VL_STREAM_STATE_EXECUTED;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_flush(VL_STREAM *stream)
{
  CHANLSYS *channel = stream->connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, FlushBufferedWrites); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_long(channel, stream->server_stream_id) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  // A stream that packed nothing yet sends an empty buffer.
  if (const VL_ERROR_CODE got = VLS_stream_get_buffers(stream, VLS_BUFFERS_FILL); got != 0)
    return got;
  SB_Buffer *buffer = stream->row_buffer->buffer.row;
  if (SB_send_buffer(channel, buffer) != 0)
    return network_error;
  SB_reset(buffer);
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  return status;
}

extern "C" int32_t VLS_stream_has_pending_rows(const VL_STREAM *stream, int32_t plugin_calls)
{
  const bool operation = stream->operation == VL_STREAM_OP_INSERT ||
                         stream->operation == VL_STREAM_OP_UPDATE_BY_ID ||
                         (plugin_calls != 0 && stream->operation == VL_STREAM_OP_PLUGIN_CALL);
  return operation && stream->write_mode == 1 && stream->state == VL_STREAM_STATE_EXECUTED &&
         stream->row_buffer != nullptr && SB_is_empty(stream->row_buffer->buffer.row) == 0;
}

extern "C" VL_ERROR_CODE VLS_flush_all_streams(VL_CONNECTION *connection, int32_t stop_on_error,
                                               int32_t return_rowids)
{
  for (VL_STREAM *stream = connection->streams; stream != nullptr; stream = stream->next) {
    if (!flushed_with_connection(*stream))
      continue;
    if (const VL_ERROR_CODE status = VLS_stream_flush(stream); status != 0 && stop_on_error != 0)
      return status;
    if (return_rowids == 0)
      continue;
    if (const VL_ERROR_CODE status = VLS_stream_return_rowids(stream);
        status != 0 && stop_on_error != 0)
      return status;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_discard_all_streams(VL_CONNECTION *connection)
{
  for (VL_STREAM *stream = connection->streams; stream != nullptr; stream = stream->next)
    if (flushed_with_connection(*stream) && stream->row_buffer != nullptr)
      SB_reset(stream->row_buffer->buffer.row);
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_set_write_mode_API(VL_STREAM *stream, int32_t buffered)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (stream->state != VL_STREAM_STATE_SET_UP)
    return VLS_stream_return(stream, out_of_sequence, 1);
  if (!may_buffer(*stream))
    return VLS_stream_return(stream, invalid_operation, 1);
  if (buffered == stream->write_mode)
    return VLS_stream_return(stream, 0, 1);
  CHANLSYS *channel = stream->connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, SetWriteMode);
  if (status == 0 && (CH_write_long(channel, stream->server_stream_id) != 0 ||
                      CH_write_long(channel, buffered) != 0 || CH_read_long(channel, &status) != 0))
    status = network_error;
  if (status == 0)
    stream->write_mode = buffered;
  return VLS_stream_return(stream, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_flush_buffered_writes_API(VL_STREAM *stream)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (!may_buffer(*stream) || stream->write_mode == 0)
    return VLS_stream_return(stream, invalid_operation, 1);
  if (stream->state == VL_STREAM_STATE_SET_UP)
    return VLS_stream_return(stream, 0, 1);
  if (stream->state != VL_STREAM_STATE_EXECUTED)
    return VLS_stream_return(stream, out_of_sequence, 1);
  return VLS_stream_return(stream, VLS_stream_flush(stream), 1);
}
