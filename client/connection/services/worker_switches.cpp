// Switches of the worker: the time-of-last-modification check, the
// liveness test, invalid shapes on fetch.
#include "connection/services/service_requests.h"
#include "vlm_channel_values.h"
#include "vlm_connection_info.h"
#include "vlm_request.h"

#include <ctime>

using namespace services;

namespace
{

constexpr VL_ERROR_CODE dbms_lost = -409;
constexpr VL_ERROR_CODE out_of_sequence = -113;
constexpr VL_ERROR_CODE invalid_operation = -128;
constexpr int32_t switches_release = 90000;
constexpr int32_t server_test_release = 90003;

VL_ERROR_CODE tlm_switch(VL_CONNECTION *handle, int32_t code)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  if (handle->release.release < switches_release)
    return VLS_connection_return(handle, release_too_old, 1);
  return status_request(handle, code);
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_disable_tlm_check_API(VL_CONNECTION *handle)
{
  return tlm_switch(handle, DisableTLMCheck);
}

extern "C" VL_ERROR_CODE VL_connection_enable_tlm_check_API(VL_CONNECTION *handle)
{
  return tlm_switch(handle, EnableTLMCheck);
}

extern "C" VL_ERROR_CODE VL_connection_test_server_API(VL_CONNECTION *handle,
                                                       int32_t round_trip_interval)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  // These answers change neither the lost flags nor the request time.
  if (handle->link_lost != 0)
    return VLS_connection_return(handle, network_error, 0);
  if (handle->dbms_lost != 0)
    return VLS_connection_return(handle, dbms_lost, 0);
  if (handle->release.release < server_test_release)
    return VLS_connection_return(handle, release_too_old, 0);
  const int64_t since = static_cast<int64_t>(std::time(nullptr)) - handle->last_request_time;
  if (since < round_trip_interval)
    return VLS_connection_return(handle, 0, 0);
  return status_request(handle, ServerTest);
}

extern "C" VL_ERROR_CODE VL_stream_set_invalidshape_mode_API(VL_STREAM *stream,
                                                             int32_t fetchinvalid)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (stream->state == VL_STREAM_STATE_CLOSED || stream->state == VL_STREAM_STATE_FINISHED)
    return VLS_stream_return(stream, out_of_sequence, 1);
  if (stream->operation != VL_STREAM_OP_FETCH_ROW && stream->operation != VL_STREAM_OP_QUERY &&
      stream->operation != VL_STREAM_OP_NONE)
    return VLS_stream_return(stream, invalid_operation, 1);
  if (fetchinvalid == stream->invalid_shape_mode)
    return VLS_stream_return(stream, 0, 1);
  if (stream->connection->release.release < switches_release)
    return VLS_stream_return(stream, release_too_old, 1);
  CHANLSYS *channel = stream->connection->channel;
  VL_ERROR_CODE status = VLS_srvr_command(channel, SetInvalidShapeMode);
  if (status == 0 &&
      (CH_write_long(channel, stream->server_stream_id) != 0 ||
       CH_write_long(channel, fetchinvalid) != 0 || CH_read_long(channel, &status) != 0))
    status = network_error;
  if (status == 0)
    stream->invalid_shape_mode = fetchinvalid;
  return VLS_stream_return(stream, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_get_invalidshape_mode_API(VL_STREAM *stream,
                                                             int32_t *fetchinvalid)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (fetchinvalid == nullptr)
    return VLS_stream_return(stream, invalid_pointer, 1);
  *fetchinvalid = stream->invalid_shape_mode == 1 ? 1 : 0;
  return VLS_stream_return(stream, 0, 1);
}
