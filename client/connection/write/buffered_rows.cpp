// Rows packed into the stream's row buffer, full buffers sent with the
// next row, and large objects that travel in segments.
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_stream_ops.h"
#include "vlm_write_ops.h"

namespace
{

constexpr VL_ERROR_CODE failed = -1;
constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE out_of_memory = -13;
constexpr VL_ERROR_CODE buffer_full = -3001;
constexpr VL_ERROR_CODE out_of_band = -3003;
constexpr VL_ERROR_CODE blobs_follow = -3004;
constexpr VL_ERROR_CODE no_memory = -999;

bool is_lob(VL_COLUMN_TYPE type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}

CH_COMMAND_CODE buffer_command(const VL_STREAM &stream)
{
  switch (stream.operation) {
  case VL_STREAM_OP_UPDATE_BY_ID:
    return ExecuteUpdateRow;
  case VL_STREAM_OP_PLUGIN_CALL:
    return SsaExecute;
  default:
    return ExecuteInsertTable;
  }
}

// The request that announces a buffer: command, stream id, the worker's
// status.
VL_ERROR_CODE announce_buffer(VL_STREAM &stream)
{
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, buffer_command(stream)); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_long(channel, stream.server_stream_id) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  return status;
}

VL_ERROR_CODE send_and_reset(VL_STREAM &stream)
{
  SB_Buffer *buffer = stream.row_buffer->buffer.row;
  if (SB_send_buffer(stream.connection->channel, buffer) != 0)
    return network_error;
  SB_reset(buffer);
  return 0;
}

// A full buffer: announced, and sent when the worker takes it; a refused
// buffer keeps its rows.
VL_ERROR_CODE send_full_buffer(VL_STREAM &stream)
{
  if (const VL_ERROR_CODE status = announce_buffer(stream); status != 0)
    return status;
  return send_and_reset(stream);
}

// The buffer, then the row that did not fit into an empty one.
VL_ERROR_CODE send_out_of_band_row(VL_STREAM &stream)
{
  if (const VL_ERROR_CODE status = send_full_buffer(stream); status != 0)
    return status;
  const VL_ERROR_CODE status = VLS_write_out_of_band_row(stream.connection->channel, &stream.row);
  if (status == blobs_follow)
    return VLS_stream_send_blobs(&stream, 0);
  return status;
}

// Packs the large objects of a row that SB_put_row stored after `mark`;
// a column that fills the buffer goes with the rest as segments after the
// buffer. When the worker refuses that buffer, only the incomplete row is
// dropped: the rows before it wait for the next send.
VL_ERROR_CODE pack_blobs(VL_STREAM &stream, const SB_Mark &mark)
{
  const Row_Pointers &row = stream.row;
  SB_Buffer *buffer = stream.row_buffer->buffer.row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (!is_lob(row.columns[i].vlm_type) || row.indicators[i] != VL_IND_VALUE)
      continue;
    const auto *blob = static_cast<const VL_BLOB_INFO *>(row.values[i]);
    const VL_ERROR_CODE status =
        SB_put_blob(blob->blob_length, blob->blob_buffer, i, SB_LAST_PIECE, buffer);
    if (status == 0)
      continue;
    if (status == no_memory)
      return out_of_memory;
    if (status != buffer_full)
      return status;
    if (const VL_ERROR_CODE refused = announce_buffer(stream); refused != 0) {
      SB_rewind(buffer, &mark);
      return refused;
    }
    if (const VL_ERROR_CODE sent = send_and_reset(stream); sent != 0)
      return sent;
    const VL_ERROR_CODE sent = VLS_stream_send_blobs(&stream, i);
    if (sent != 0) {
      VL_ERROR_CODE ignored = 0; // the worker's answer to the broken row
      CH_read_long(stream.connection->channel, &ignored);
    }
    return sent;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_buffer_row(VL_STREAM *stream, int32_t retry)
{
  if (const VL_ERROR_CODE status = VLS_stream_get_buffers(stream, VLS_BUFFERS_FILL); status != 0)
    return status;
  if (retry != 0)
    if (const VL_ERROR_CODE status = send_full_buffer(*stream); status != 0)
      return status;
  SB_Buffer *buffer = stream->row_buffer->buffer.row;
  SB_Mark mark;
  SB_mark(buffer, &mark);
  const VL_ERROR_CODE status = SB_put_row(&stream->row, 0, buffer);
  switch (status) {
  case buffer_full:
    return retry == 0 ? VLS_stream_buffer_row(stream, 1) : failed;
  case out_of_band:
    return send_out_of_band_row(*stream);
  case blobs_follow:
    return pack_blobs(*stream, mark);
  case no_memory:
    return out_of_memory;
  default:
    return status;
  }
}

extern "C" VL_ERROR_CODE VLS_stream_send_blobs(VL_STREAM *stream, int16_t first_column)
{
  const Row_Pointers &row = stream->row;
  CHANLSYS *channel = stream->connection->channel;
  for (int16_t i = first_column; i < row.num_columns; ++i) {
    if (!is_lob(row.columns[i].vlm_type) || row.indicators[i] == VL_IND_NULL)
      continue;
    const auto *blob = static_cast<const VL_BLOB_INFO *>(row.values[i]);
    if (CH_write_long(channel, blob->blob_length) != 0)
      return network_error;
    if (const VL_ERROR_CODE status = VLS_write_direct_blob(channel, blob); status != 0)
      return status;
  }
  return 0;
}
