// Freeing a stream back to the connection's pool or deleting it, and
// closing its current operation.
#include "vlm_connection_api.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_stream_ops.h"

#include <cstring>

namespace
{

constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE stream_not_found = -107;

} // namespace

extern "C" VL_ERROR_CODE VLS_num_streams_in_pool(const VL_CONNECTION *connection, int32_t *count)
{
  if (count == nullptr)
    return invalid_pointer;
  *count = 0;
  for (const VL_STREAM *stream = connection->streams; stream != nullptr; stream = stream->next)
    if (stream->in_use == VL_STREAM_IDLE)
      ++*count;
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_free_API(VL_STREAM *stream)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VL_CONNECTION *connection = stream->connection;
  if (stream->in_use == VL_STREAM_DELETE_FREE)
    return VLS_connection_return(connection, VLS_stream_delete(stream), 1);
  int32_t idle = 0;
  if (const VL_ERROR_CODE status = VLS_num_streams_in_pool(connection, &idle); status != 0)
    return VLS_connection_return(connection, status, 1);
  if (idle > VLS_pool_limit(connection->pool_size))
    return VLS_connection_return(connection, VLS_stream_delete(stream), 1);

  const int32_t reset = (connection->pool_size & VLS_POOL_KEEP_SETTINGS) != 0 ? 0 : 1;
  const VL_ERROR_CODE status = VLS_stream_close(stream, reset);
  stream->in_use = VL_STREAM_IDLE;
  std::memcpy(stream->tag, "Non", sizeof stream->tag);
  return VLS_stream_return(stream, status, 1);
}

extern "C" VL_ERROR_CODE VL_stream_close_API(VL_STREAM *stream, int32_t reset)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0) {
    // Only a stream idle in the pool is known to be a stream record.
    if (status == stream_not_found && std::memcmp(stream->tag, "Non", sizeof stream->tag) == 0) {
      stream->last_error.vlm_error = status;
      VL_error_get_string_API(status, stream->last_error.err_msg1);
    }
    return status;
  }
  return VLS_stream_return(stream, VLS_stream_close(stream, reset), 1);
}
