// One request on the road of vlm_request.h, written as its three parts:
// the argument checks, the values sent after the command code, and the
// answer read after a status of 0. Shared by the log, lock, state and
// version requests.
#ifndef VLM_CONNECTION_REQUEST_FRAME_H
#define VLM_CONNECTION_REQUEST_FRAME_H

#include "vlm_channel_values.h"
#include "vlm_request.h"

#include <cstdint>

namespace request_frame
{

inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE client_memory = -13;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE no_memory_internal = -999;

// A channel transfer as a request result: 0, or -10 for any failure.
inline VL_ERROR_CODE sent(VL_ERROR_CODE transfer)
{
  return transfer == 0 ? 0 : network_error;
}
// Transfers chained with && on their success (each runs only after the
// ones before it succeeded): 0, or -10.
inline VL_ERROR_CODE all_sent(bool succeeded)
{
  return succeeded ? 0 : network_error;
}

// The result of a failed list read: -13 when the channel ran out of
// memory, else -10 (a short list, a transport failure or a list longer
// than announced all leave the channel out of step).
inline VL_ERROR_CODE list_read_failure(VL_ERROR_CODE transfer)
{
  return transfer == no_memory_internal ? client_memory : network_error;
}

// The answer of a request that answers nothing but its status.
inline VL_ERROR_CODE nothing(CHANLSYS *)
{
  return 0;
}
inline VL_ERROR_CODE no_checks()
{
  return 0;
}

// Checks the handle and takes the lock (a failure is returned as it is),
// clears the error record, runs `checks`, writes `code` and what `send`
// writes, reads the status and, on 0, runs `answer`, whose result (a
// status, or a count passed through) ends the request through
// VLS_connection_return.
template <typename Checks, typename Send, typename Answer>
VL_ERROR_CODE run(VL_CONNECTION *connection, CH_COMMAND_CODE code, Checks checks, Send send,
                  Answer answer)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(connection); status != 0)
    return status;
  VLS_clear_connection_error(connection);
  CHANLSYS *channel = connection->channel;
  VL_ERROR_CODE status = checks();
  if (status == 0)
    status = VLS_srvr_command(channel, code);
  if (status == 0)
    status = send(channel);
  if (status == 0 && CH_read_long(channel, &status) != 0)
    status = network_error;
  if (status == 0)
    status = answer(channel);
  return VLS_connection_return(connection, status, 1);
}

} // namespace request_frame

#endif
