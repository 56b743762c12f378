// Making a stream: an idle one of the connection's pool, or a new one of
// the worker's.
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE failed = -1;
constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;

VL_STREAM *idle_stream(const VL_CONNECTION &connection)
{
  for (VL_STREAM *stream = connection.streams; stream != nullptr; stream = stream->next)
    if (stream->in_use == VL_STREAM_IDLE)
      return stream;
  return nullptr;
}

void append(VL_CONNECTION &connection, VL_STREAM *stream)
{
  VL_STREAM **link = &connection.streams;
  while (*link != nullptr)
    link = &(*link)->next;
  *link = stream;
}

// Request 44: the worker's stream id, then the sizes of its buffers.
VL_ERROR_CODE new_stream(VL_CONNECTION &connection, VL_STREAM **made)
{
  CHANLSYS *channel = connection.channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, CreateStream); status != 0)
    return status;
  int32_t id = 0;
  if (CH_read_long(channel, &id) != 0)
    return network_error;
  if (id <= 0) // a status in place of the id; 0 names no stream and is no success
    return id == 0 ? failed : id;
  VL_STREAM_SPEC sizes{};
  if (CH_read_long(channel, &sizes.min_size) != 0 || CH_read_long(channel, &sizes.max_size) != 0 ||
      CH_read_long(channel, &sizes.min_objects) != 0 ||
      (CH_check_vlm30_protocol(channel) == 0 &&
       CH_read_long(channel, &sizes.raster_buffer_size) != 0))
    return network_error;

  auto *stream = static_cast<VL_STREAM *>(std::calloc(1, sizeof(VL_STREAM)));
  if (stream == nullptr) {
    std::perror("MALLOC stream structure");
    return no_memory;
  }
  stream->server_stream_id = id;
  stream->connection = &connection;
  stream->buffer_spec = sizes;
  stream->state = VL_STREAM_STATE_FRESH;
  stream->operation = VL_STREAM_OP_NONE;
  append(connection, stream);
  *made = stream;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_create_API(VL_CONNECTION *handle, VL_STREAM **stream)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  if (stream == nullptr)
    return VLS_connection_return(handle, invalid_pointer, 1);
  *stream = nullptr;

  VL_STREAM *taken = idle_stream(*handle);
  if (taken == nullptr) {
    if (const VL_ERROR_CODE status = new_stream(*handle, &taken); status != 0)
      return VLS_connection_return(handle, status, 1);
  }
  std::memcpy(taken->tag, "Oui", sizeof taken->tag);
  taken->in_use = VL_STREAM_IN_USE;
  const VL_ERROR_CODE status = VLS_stream_get_buffers(taken, VLS_BUFFERS_READ);
  if (status != 0) {
    // Back to the pool: the stream is sound, only its buffers are missing.
    VLS_pool_buffer_put(handle, &taken->row_buffer);
    VLS_pool_buffer_put(handle, &taken->tile_buffer);
    std::memcpy(taken->tag, "Non", sizeof taken->tag);
    taken->in_use = VL_STREAM_IDLE;
    return VLS_connection_return(handle, status, 1);
  }
  *stream = taken;
  return VLS_connection_return(handle, 0, 1);
}
