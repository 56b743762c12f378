// Deleting a stream on the worker and freeing its record; freeing every
// stream of a connection that is being destroyed.
#include "connection/stream/stream_members.h"
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_stream_ops.h"
#include "vlm_write_ops.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE stream_not_found = -107;

VL_STREAM **link_of(VL_STREAM *stream)
{
  for (VL_STREAM **link = &stream->connection->streams; *link != nullptr; link = &(*link)->next)
    if (*link == stream)
      return link;
  return nullptr;
}

void free_record(VL_STREAM *stream)
{
  streams::release_columns(*stream);
  streams::release_settings(*stream);
  streams::end_inflate(*stream);
  std::memcpy(stream->tag, "Non", sizeof stream->tag);
  std::free(stream);
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_delete(VL_STREAM *stream)
{
  VL_STREAM **link = link_of(stream);
  if (link == nullptr)
    return stream_not_found;
  if (VLS_stream_has_pending_rows(stream, 0) != 0)
    if (const VL_ERROR_CODE status = VLS_stream_flush(stream); status != 0)
      return status;
  CHANLSYS *channel = stream->connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, DeleteStream); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_long(channel, stream->server_stream_id) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (VLS_stream_return_rowids(stream) != 0)
    return network_error;
  if (status != 0)
    return status;

  *link = stream->next;
  VLS_pool_buffer_put(stream->connection, &stream->row_buffer);
  VLS_pool_buffer_put(stream->connection, &stream->tile_buffer);
  free_record(stream);
  return 0;
}

extern "C" void VLS_destroy_streams(VL_STREAM *first)
{
  if (first == nullptr)
    return;
  VL_CONNECTION *connection = first->connection;
  VLS_pool_buffer_free_all(connection); // the streams' buffers with it
  if (connection->streams == first)
    connection->streams = nullptr;
  for (VL_STREAM *stream = first; stream != nullptr;) {
    VL_STREAM *next = stream->next;
    stream->row_buffer = stream->tile_buffer = nullptr;
    free_record(stream);
    stream = next;
  }
}
