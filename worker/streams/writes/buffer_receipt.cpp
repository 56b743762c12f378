// The start of every buffered write request: the stream's stored error is
// answered first and, while there is none, the next buffer of rows is
// received into the stream's row buffer.
#include "main/server_connection.h"
#include "streams/stream_pool.h"
#include "streams/writes/row_writes.h"
#include "vlm_channel_values.h"
#include "vlm_row_buffer.h"

namespace
{

constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;

SB_Buffer *failed(Server_Stream *stream, VL_ERROR_CODE code, VL_ERROR_CODE *status)
{
  stream->error.vlm_error = code == VLS_NO_MEMORY_INTERNAL ? kNoMemory : code;
  *status = stream->error.vlm_error;
  return nullptr;
}

} // namespace

extern "C" SB_Buffer *S_receive_write_buffer(CHANLSYS *channel, Server_Stream *stream,
                                             int32_t *answered, VL_ERROR_CODE *status)
{
  *answered = 0;
  *status = 0;
  if (CH_write_long(channel, stream->error.vlm_error) != 0 || CH_flush(channel) != 0)
    return failed(stream, kNetworkError, status);
  if (stream->error.vlm_error != 0) {
    *answered = 1;
    return nullptr;
  }
  const VL_ERROR_CODE buffers = stream_get_buffers(stream, 1);
  SB_Buffer *buffer = stream->row_buffer ? stream->row_buffer->rows : nullptr;
  if (!buffer)
    return failed(stream, buffers != 0 ? buffers : kNoMemory, status);
  SB_reset(buffer);
  if (SB_receive_buffer(channel, buffer) != 0)
    return failed(stream, kNetworkError, status);
  update_buffer_stats(stream);
  return buffer;
}
