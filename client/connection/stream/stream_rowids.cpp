// Giving the unused part of an insert's reserved row-id range back to
// the worker.
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_stream_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr int16_t system_row_id = 1; // row ids maintained by the system

bool holds_range(const VL_STREAM &stream)
{
  if ((stream.state != VL_STREAM_STATE_SET_UP && stream.state != VL_STREAM_STATE_EXECUTED) ||
      stream.operation != VL_STREAM_OP_INSERT || stream.registration_id == 0 ||
      stream.rowid_count == 0 || stream.next_rowid == 0 || stream.row.columns == nullptr)
    return false;
  for (int16_t i = 0; i < stream.row.num_columns; ++i)
    if (stream.row.columns[i].row_id_type == system_row_id)
      return true;
  return false;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_return_rowids(VL_STREAM *stream)
{
  if (!holds_range(*stream))
    return 0;
  CHANLSYS *channel = stream->connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, RowIdsReturnRange); status != 0)
    return status;
  int32_t ignored = 0; // the worker's status changes nothing here
  if (CH_write_long(channel, stream->registration_id) != 0 ||
      CH_write_long(channel, stream->rowid_count) != 0 ||
      CH_write_ulong(channel, stream->next_rowid) != 0 || CH_read_long(channel, &ignored) != 0)
    return network_error;
  stream->registration_id = 0;
  stream->rowid_count = 0;
  stream->next_rowid = 0;
  return 0;
}
