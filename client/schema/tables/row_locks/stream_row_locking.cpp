// The row-locking actions of a stream: the combinations the client
// refuses, and the request that hands the rest to the worker.
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_request.h"
#include "vlm_row_lock_api.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr VL_ERROR_CODE mask_conflict = -241;

constexpr int32_t all_actions = 0x1FF;
constexpr int32_t keep_locks = 0x100;

} // namespace

extern "C" VL_ERROR_CODE VLS_rowlock_actions_check(int32_t mask)
{
  if (mask == 0 || (mask & ~all_actions) != 0)
    return invalid_value;
  if ((mask & 0x9) == 0x9 || (mask & 0x14) == 0x14 || ((mask & 0x9) != 0 && (mask & 0x40) != 0) ||
      (mask & 0xE1) == 0x21 || (mask & 0xE8) == 0x88)
    return mask_conflict;
  if ((mask & keep_locks) != 0 && (mask & 0x9) == 0)
    return invalid_value;
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_set_rowlocking_API(VL_STREAM *stream, int32_t rowlock_actions)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (stream->state != VL_STREAM_STATE_FRESH)
    return VLS_stream_return(stream, out_of_sequence, 1);
  if (const VL_ERROR_CODE status = VLS_rowlock_actions_check(rowlock_actions); status != 0)
    return VLS_stream_return(stream, status, 1);
  CHANLSYS *channel = stream->connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, RowLockSetStream);
  if (status == 0 &&
      (CH_write_long(channel, stream->server_stream_id) != 0 ||
       CH_write_long(channel, rowlock_actions) != 0 || CH_read_long(channel, &status) != 0))
    status = network_error;
  if (status == 0)
    stream->row_locking = (rowlock_actions & keep_locks) != 0 ? 1 : 0;
  return VLS_stream_return(stream, status, 1);
}
