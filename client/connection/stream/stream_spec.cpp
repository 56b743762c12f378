// The buffer sizes of a connection's streams, set on and read from the
// worker.
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE invalid_pointer = -65;

// Streams made for the old sizes: idle ones go now, busy ones when freed.
void retire_streams(VL_CONNECTION &connection)
{
  for (VL_STREAM *stream = connection.streams; stream != nullptr;) {
    VL_STREAM *next = stream->next;
    if (stream->in_use == VL_STREAM_IDLE)
      VLS_stream_delete(stream);
    else
      stream->in_use = VL_STREAM_DELETE_FREE;
    stream = next;
  }
}

VL_ERROR_CODE send_spec(VL_CONNECTION &connection, const VL_STREAM_SPEC &spec)
{
  CHANLSYS *channel = connection.channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, SetStreamSpec); status != 0)
    return status;
  const int32_t sizes[] = {spec.min_size,       spec.max_size,          spec.min_objects,
                           spec.max_array_size, spec.attribute_bytes,   spec.shape_point_bytes,
                           spec.blob_bytes,     spec.max_bytes_per_blob};
  for (const int32_t size : sizes)
    if (CH_write_long(channel, size) != 0)
      return network_error;
  VL_ERROR_CODE status = 0;
  if (CH_check_vlm30_protocol(channel) != 0) {
    connection.pool_size = 0;
    return CH_read_long(channel, &status) != 0 ? network_error : status;
  }
  if (CH_write_long(channel, spec.stream_pool_size) != 0)
    return network_error;
  connection.pool_size = spec.stream_pool_size;
  if (CH_write_long(channel, spec.raster_buffer_size) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  retire_streams(connection);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_set_stream_spec_API(VL_CONNECTION *handle,
                                                           const VL_STREAM_SPEC *spec)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (spec == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  return VLS_connection_return(handle, send_spec(*handle, *spec), 1);
}

extern "C" VL_ERROR_CODE VL_connection_get_stream_spec_API(VL_CONNECTION *handle,
                                                           VL_STREAM_SPEC *spec)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (spec == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  VL_ERROR_CODE status = VLS_srvr_command(handle->channel, GetStreamSpec);
  if (status == 0) {
    // Ten longs and no status; the caller's record changes only when all came.
    VL_STREAM_SPEC read{};
    int32_t *const cells[] = {&read.min_size,         &read.max_size,
                              &read.min_objects,      &read.max_array_size,
                              &read.attribute_bytes,  &read.shape_point_bytes,
                              &read.blob_bytes,       &read.max_bytes_per_blob,
                              &read.stream_pool_size, &read.raster_buffer_size};
    for (int32_t *cell : cells)
      if (status == 0 && CH_read_long(handle->channel, cell) != 0)
        status = network_error;
    if (status == 0)
      *spec = read;
  }
  return VLS_connection_return(handle, status, 1);
}
