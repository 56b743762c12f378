// Row buffers and large objects sent to the client: each buffer sent is
// followed at once by the filling of the next.
#include "gk_coordref.h"
#include "main/server_connection.h"
#include "streams/queries/query_setup.h"
#include "streams/queries/row_fill.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_wstring.h"

namespace
{

constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kEnd = -4;

// The plug-in's flag word and coordinate reference for each shape column,
// before a row sent outside a buffer.
VL_ERROR_CODE write_plugin_coordrefs(CHANLSYS *channel, Server_Stream *stream)
{
  const SV_PLUGIN &plugin = stream->plugin;
  for (int16_t i = 0; i < stream->row.num_columns; ++i) {
    if (stream->row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    if (CH_write_long(channel, plugin.ssa_shape_flags) != 0)
      return kNetworkError;
    if ((plugin.ssa_shape_flags & SB_COORDREF_FOLLOWS) != 0 &&
        CH_write_coordref(channel, plugin.ssa_coordref) != 0)
      return kNetworkError;
  }
  return 0;
}

VL_ERROR_CODE send_out_of_band_row(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->plugin.ssa_loaded)
    if (const VL_ERROR_CODE status = write_plugin_coordrefs(channel, stream); status != 0)
      return status;
  const VL_ERROR_CODE status = VLS_write_out_of_band_row(channel, &stream->row);
  if (status == SB_BLOBS_FOLLOW) {
    stream->blob_pending = 1;
    return 0;
  }
  return status;
}

bool sendable_blob(const Server_Stream *stream, int16_t column)
{
  if (column < 0 || column >= stream->row.num_columns || !stream->row.indicators)
    return false;
  const int32_t type = stream->row.columns[column].vlm_type;
  return (type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE) &&
         stream->row.indicators[column] == VL_IND_VALUE;
}

} // namespace

extern "C" {

VL_ERROR_CODE next_buffer(CHANLSYS *channel, Server_Stream *stream)
{
  if (!stream->row_buffer) {
    // Nothing is executed, or its rows were all sent: one empty last buffer.
    VL_ERROR_CODE status = stream_get_buffers(stream, 2);
    if (!stream->row_buffer)
      return status;
    SB_reset(stream->row_buffer->rows);
    SB_set_last_buffer(stream->row_buffer->rows);
  }
  SB_Buffer *buffer = stream->row_buffer->rows;
  if (SB_is_empty(buffer) && !SB_is_last(buffer) && !SB_is_out_of_band(buffer))
    load_buffer(channel, stream, 0);
  update_buffer_stats(stream);
  VL_ERROR_CODE status = SB_send_buffer(channel, buffer);
  if (status == 0 && SB_is_out_of_band(buffer))
    status = send_out_of_band_row(channel, stream);
  const bool last = SB_is_last(buffer);
  if (status == 0 && !last && !stream->blob_pending)
    return load_buffer(channel, stream, 0);
  if (last) {
    stream_pool_buffer_put(stream->connection, &stream->row_buffer);
    stream_pool_buffer_put(stream->connection, &stream->tile_buffer);
    return status == 0 ? kEnd : status;
  }
  SB_reset(buffer);
  return status;
}

VL_ERROR_CODE send_blob_on_socket(Server_Stream *stream, CHANLSYS *channel, int16_t column)
{
  int32_t total = 0;
  VL_ERROR_CODE status = 0;
  if (sendable_blob(stream, column)) {
    auto &blob = *static_cast<VL_BLOB_INFO *>(stream->row.storage[column]);
    const bool wide = stream->row.columns[column].vlm_type == VL_NCLOB_TYPE;
    for (bool last = false; !last;) {
      if ((status = stream_read_blob_piece(stream, column)) != 0)
        break;
      last = blob.blob_length < SV_BLOB_PIECE_SIZE;
      if (wide)
        VLS_wstr_to_storage(reinterpret_cast<uint16_t *>(blob.blob_buffer), blob.blob_length / 2);
      if (CH_write_blob_seg(channel, blob.blob_buffer, blob.blob_length, last ? 1 : 0) != 0)
        return kNetworkError;
      total += blob.blob_length;
      blob.blob_length = -1;
    }
  }
  // A value that is not here, or whose read failed, ends with an empty
  // last segment, so the client's read ends where the value does.
  if ((status != 0 || !sendable_blob(stream, column)) &&
      CH_write_blob_seg(channel, nullptr, 0, 1) != 0)
    return kNetworkError;
  if (CH_write_blob_end(channel, total, 1) != 0)
    return kNetworkError;
  return status;
}

} // extern "C"
