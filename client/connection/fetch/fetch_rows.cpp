// Making the next row current: from the row buffer, a new batch, or a row
// that came out of band.
#include "connection/fetch/fetch_steps.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_compressed_feature.h"
#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_file_stream.h"
#include "vlm_request.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_shape_api.h"
#include "vlm_stream_ops.h"

#include "gk_coordref.h"

#include <cstdlib>

using namespace fetchsteps;

namespace
{

constexpr int32_t header_anno = 0x200000;
constexpr int32_t header_cad = 0x400000;

// XML values either own their text or point into the row buffer: the
// owned texts of an out-of-band row are freed, the others forgotten.
void drop_xml_values(Row_Pointers &row, bool owned)
{
  if (row.storage == nullptr)
    return;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_XML_TYPE || row.storage[i] == nullptr)
      continue;
    auto *doc = static_cast<VL_XMLDOC *>(row.storage[i]);
    if (doc->capacity > 0 && !owned)
      continue; // a text of its own, kept for the next row
    if (doc->capacity > 0)
      std::free(doc->text);
    doc->text = nullptr;
    doc->length = 0;
    doc->capacity = 0;
  }
}

// The row header of shape column `i` of a plug-in row.
VL_ERROR_CODE read_row_header(VL_STREAM &stream, int16_t i)
{
  CHANLSYS *channel = stream.connection->channel;
  SB_Buffer *buffer = stream.row_buffer->buffer.row;
  VL_COORDREF *&slot = stream.column_coordrefs[i];
  if (slot == nullptr)
    if (const GK_ERROR_CODE status = GkCoordRefCreate(&slot); status != GK_SUCCESS)
      return VLS_map_shape_error_to_client(status);
  int32_t flags = 0;
  VL_ERROR_CODE status = SB_get_coordref(&flags, slot, buffer);
  if (status == SB_OUT_OF_BAND) {
    if (CH_read_long(channel, &flags) != 0)
      return network_error;
    if ((flags & SB_COORDREF_FOLLOWS) != 0 && CH_read_coordref(channel, slot) != 0)
      return network_error;
    status = 0;
  }
  if (status != 0)
    return client_status(status);
  if (stream.row.storage != nullptr && stream.row.storage[i] != nullptr)
    if (const VL_ERROR_CODE made =
            prepare_shape_value(static_cast<VL_SHAPE *>(stream.row.storage[i]), flags, true);
        made != 0)
      return made;
  return VLS_rebuild_transmitted_coordsys(slot);
}

// A new batch into the row buffer, or the end of the rows.
VL_ERROR_CODE next_batch(VL_STREAM &stream, SB_Buffer *buffer)
{
  if (SB_is_out_of_band(buffer) != 0)
    drop_xml_values(stream.row, true);
  VL_ERROR_CODE status = 0;
  if (SB_is_last(buffer) != 0) {
    status = finished;
  } else {
    CHANLSYS *channel = stream.connection->channel;
    status = VLS_srvr_command(channel, NextBuffer);
    if (status == 0 && CH_write_long(channel, stream.server_stream_id) != 0)
      status = network_error;
    if (status == 0) {
      SB_reset(buffer);
      status = client_status(SB_receive_buffer(channel, buffer));
    }
    if (status == 0 && SB_is_empty(buffer) != 0 && SB_is_out_of_band(buffer) == 0)
      status = finished;
  }
  if (status == finished) {
    VLS_pool_buffer_put(stream.connection, &stream.row_buffer);
    VLS_pool_buffer_put(stream.connection, &stream.tile_buffer);
  }
  return status;
}

// The row itself, from the buffer or from the channel.
VL_ERROR_CODE unpack_row(VL_STREAM &stream, SB_Buffer *buffer)
{
  Row_Pointers &row = stream.row;
  VL_ERROR_CODE status = SB_get_row(buffer, &row);
  if (status == SB_OUT_OF_BAND) {
    drop_xml_values(row, false);
    status = VLS_read_out_of_band_row(stream.connection->channel, &row, 1);
  }
  return client_status(status);
}

VL_ERROR_CODE fetch(VL_STREAM &stream)
{
  switch (stream.operation) {
  case VL_STREAM_OP_QUERY:
  case VL_STREAM_OP_LOG_QUERY:
  case VL_STREAM_OP_PLUGIN_CALL:
    return VLS_stream_next_buffer(&stream);
  case VL_STREAM_OP_PREPARED_SQL:
    return stream.row.num_columns > 0 ? VLS_stream_next_buffer(&stream) : not_a_select;
  case VL_STREAM_OP_FILE_QUERY: {
    VL_ERROR_CODE status = VLS_stream_read_row_from_file(&stream);
    if (status == 0)
      status = VLS_stream_get_buffers(&stream, VLS_BUFFERS_READ);
    if (status != 0)
      return status;
    if (stream.tile_buffer != nullptr)
      RB_reset(stream.tile_buffer->buffer.tile);
    return VLS_stream_fill_bound_columns(&stream);
  }
  case VL_STREAM_OP_INSERT:
  case VL_STREAM_OP_UPDATE_BY_ID:
  case VL_STREAM_OP_UPDATE_WHERE:
    return invalid_operation;
  default:
    return stream_not_found;
  }
}

} // namespace

VL_ERROR_CODE fetchsteps::prepare_shape_value(VL_SHAPE *value, int32_t flags, bool drop_cad)
{
  if ((flags & header_anno) != 0 && value->anno == nullptr) {
    if (VLS_anno_create(&value->anno) != 0)
      return out_of_memory;
  }
  if ((flags & header_cad) != 0) {
    if (value->cad == nullptr)
      return VL_cad_create_API(&value->cad);
  } else if (drop_cad && value->cad != nullptr) {
    VL_cad_free_API(value->cad);
    value->cad = nullptr;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_stream_next_buffer(VL_STREAM *stream)
{
  if (const VL_ERROR_CODE status = VLS_stream_get_buffers(stream, VLS_BUFFERS_READ); status != 0)
    return status;
  SB_Buffer *buffer = stream->row_buffer->buffer.row;
  if (SB_is_empty(buffer) != 0)
    if (const VL_ERROR_CODE status = next_batch(*stream, buffer); status != 0)
      return status;
  if (has_row_headers(*stream) && stream->column_coordrefs != nullptr) {
    for (int16_t i = 0; i < stream->row.num_columns; ++i) {
      if (stream->row.columns[i].vlm_type != VL_SHAPE_TYPE)
        continue;
      if (const VL_ERROR_CODE status = read_row_header(*stream, i); status != 0)
        return status;
    }
  }
  if (const VL_ERROR_CODE status = unpack_row(*stream, buffer); status != 0)
    return status;
  if (stream->tile_buffer != nullptr)
    RB_reset(stream->tile_buffer->buffer.tile);
  stream->tiles_pending = 0;
  return VLS_stream_fill_bound_columns(stream);
}

extern "C" VL_ERROR_CODE VL_stream_fetch_API(VL_STREAM *stream)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  if (stream->state != VL_STREAM_STATE_EXECUTED && stream->state != VL_STREAM_STATE_FETCHING)
    return VLS_stream_return(stream, out_of_sequence, 1);
  const VL_ERROR_CODE status = fetch(*stream);
  stream->state = status == 0 ? VL_STREAM_STATE_FETCHING : VL_STREAM_STATE_FINISHED;
  return VLS_stream_return(stream, status, 1);
}
