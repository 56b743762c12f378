// The ids of an open log file, read into the caller's buffer in exchanges
// of request 158 until the buffer is full or the worker has sent them all.
#include "connection/request_frame.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_log_api.h"

namespace
{

using request_frame::network_error;

// One exchange: asks for up to `room` ids and reads them at `ids`. The
// worker's status (0, or -4 with the last ids), or the failure.
VL_ERROR_CODE exchange(CHANLSYS *channel, VL_LOG log, int32_t room, int32_t *ids, int32_t *got)
{
  *got = 0;
  VL_ERROR_CODE status = VLS_srvr_command(channel, LogGetIdList);
  if (status != 0)
    return status;
  if (CH_write_long(channel, log) != 0 || CH_write_long(channel, room) != 0 ||
      CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0 && status != VL_FINISHED)
    return status;
  int32_t count = 0;
  if (CH_read_long(channel, &count) != 0)
    return network_error;
  if (count <= 0)
    return status;
  // More ids than were asked for cannot be taken: the ids left on the
  // channel put it out of step.
  if (count > room)
    return network_error;
  if (CH_read_fid_array(channel, ids, count) != 0)
    return network_error;
  *got = count;
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_log_get_id_list_API(VL_CONNECTION *connection, VL_LOG log,
                                                int32_t max_num_ids, int32_t *num_ids,
                                                int32_t *idbuf)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  VLS_clear_connection_error(connection);
  VL_ERROR_CODE status = 0;
  if (max_num_ids <= 0)
    status = request_frame::invalid_value;
  else if (num_ids == nullptr || idbuf == nullptr)
    status = request_frame::invalid_pointer;
  else {
    *num_ids = 0;
    int32_t filled = 0;
    while (filled < max_num_ids) {
      int32_t got = 0;
      status = exchange(connection->channel, log, max_num_ids - filled, idbuf + filled, &got);
      filled += got;
      *num_ids = filled;
      if (status != 0 || got == 0)
        break;
    }
  }
  return VLS_connection_return(connection, status, 1);
}
