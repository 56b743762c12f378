// Rows written to a stream's plug-in: one at a time, or a buffer of them
// after the worker told the client how the earlier ones went.
#include "main/server_connection.h"
#include "plugins/plugin_host.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"
#include "streams/writes/row_writes.h"
#include "vlm_channel_values.h"
#include "vlm_row_buffer.h"

namespace
{

constexpr VL_ERROR_CODE kInvalidForStream = -128;

bool writes_to_plugin(const Server_Stream *stream)
{
  return stream->ssa_mode == SV_SSA_MODE_WRITE && stream->row.values != nullptr;
}

// The row the stream holds handed to the plug-in; its objects freed.
VL_ERROR_CODE hand_over(Server_Stream *stream, int32_t has_lob, int32_t has_xml)
{
  const VL_ERROR_CODE status = SSA_stream_execute(stream, 0);
  if (has_lob || has_xml)
    S_free_row_lobs(has_xml, &stream->row);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE execute_insert_ssa(CHANLSYS *channel, Server_Stream *stream)
{
  if (!writes_to_plugin(stream))
    return kInvalidForStream;
  int32_t has_lob = 0, has_xml = 0;
  const VL_ERROR_CODE status = S_receive_row(channel, stream, &has_lob, &has_xml, nullptr);
  if (status != 0)
    return status;
  return hand_over(stream, has_lob, has_xml);
}

VL_ERROR_CODE S_buffered_insert_ssa(CHANLSYS *channel, Server_Stream *stream, int32_t *answered)
{
  *answered = 0;
  if (!writes_to_plugin(stream))
    stream->error.vlm_error = kInvalidForStream;
  VL_ERROR_CODE status = 0;
  SB_Buffer *buffer = S_receive_write_buffer(channel, stream, answered, &status);
  if (!buffer)
    return status;
  int32_t has_lob = 0, has_xml = 0;
  if (SB_is_out_of_band(buffer)) {
    if ((status = S_receive_row(channel, stream, &has_lob, &has_xml, nullptr)) != 0)
      return status;
    if ((status = hand_over(stream, has_lob, has_xml)) == 0)
      S_count_row_written(stream);
    return status;
  }
  bool failed = false;
  while (SB_get_row(buffer, &stream->row) == 0) {
    // A row whose values failed still goes to the plug-in; the failure
    // stays stored for the next request.
    if (S_take_buffered_row(channel, stream, buffer, &has_lob, &has_xml) != 0)
      failed = true;
    if ((status = hand_over(stream, has_lob, has_xml)) != 0) {
      S_drain_buffered_rows(channel, stream);
      return status;
    }
    if (!failed)
      S_count_row_written(stream);
  }
  return 0;
}

VL_ERROR_CODE execute_buffered_insert_ssa(CHANLSYS *channel, Server_Stream *stream, int32_t)
{
  int32_t answered = 0;
  return S_buffered_insert_ssa(channel, stream, &answered);
}

} // extern "C"
