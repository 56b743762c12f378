// The execute steps of the write operations: the current row sent at
// once or buffered, and the execute of a prepared table delete.
#include "vlm_channel_values.h"
#include "vlm_file_stream.h"
#include "vlm_raster_load.h"
#include "vlm_request.h"
#include "vlm_row_transfer.h"
#include "vlm_stream_ops.h"
#include "vlm_write_ops.h"

#include <cstdlib>

namespace
{

constexpr VL_ERROR_CODE network_error = -10;
constexpr VL_ERROR_CODE row_not_found = -22;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE unsupported = -88;
constexpr VL_ERROR_CODE not_bound = -90;
constexpr VL_ERROR_CODE no_rows_updated = -1005;
constexpr VL_ERROR_CODE blobs_follow = -3004;
constexpr int16_t system_row_id = 1;
constexpr int32_t release_with_table_delete = 90000;

enum BindKind : int32_t { unset = 0, set = 1, bound = 2 };

bool buffers_rows(const VL_STREAM &stream)
{
  return stream.write_mode != 0 && (stream.operation == VL_STREAM_OP_INSERT ||
                                    stream.operation == VL_STREAM_OP_UPDATE_BY_ID ||
                                    stream.operation == VL_STREAM_OP_PLUGIN_CALL);
}

VL_ERROR_CODE give_rowid(VL_STREAM &stream, int16_t index)
{
  if (stream.rowid_count == 0)
    if (const VL_ERROR_CODE status = VLS_stream_get_rowid_range(&stream); status != 0)
      return status;
  VLS_stream_assign_rowid(&stream, index);
  return 0;
}

// Takes every column's value into the row; row ids of an insert are given.
VL_ERROR_CODE prepare_row(VL_STREAM &stream, int32_t code)
{
  Row_Pointers &row = stream.row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    const bool system_id =
        code == ExecuteInsertTable && row.columns[i].row_id_type == system_row_id;
    switch (stream.bind_info[i].kind) {
    case bound:
      if (const VL_ERROR_CODE status = VLS_stream_take_bound_value(&stream, i); status != 0)
        return status;
      if (system_id && row.indicators[i] == VL_IND_NULL)
        if (const VL_ERROR_CODE status = give_rowid(stream, i); status != 0)
          return status;
      break;
    case set:
      break;
    default:
      if (!system_id)
        return not_bound;
      if (const VL_ERROR_CODE status = give_rowid(stream, i); status != 0)
        return status;
      break;
    }
  }
  if (stream.operation == VL_STREAM_OP_UPDATE_BY_ID) {
    const int16_t last = static_cast<int16_t>(row.num_columns - 1);
    if (row.indicators[last] != VL_IND_VALUE || *static_cast<const int32_t *>(row.values[last]) < 1)
      return invalid_value;
  }
  return 0;
}

bool holds_raster(const Row_Pointers &row)
{
  for (int16_t i = 0; i < row.num_columns; ++i)
    if (row.columns[i].vlm_type == VL_RASTER_TYPE && row.indicators[i] == VL_IND_VALUE)
      return true;
  return false;
}

void drop_answer(CHANLSYS *channel)
{
  VL_ERROR_CODE ignored = 0; // the worker's answer to a row it did not get whole
  CH_read_long(channel, &ignored);
}

// The row in its own request; the status is read by the caller.
VL_ERROR_CODE send_row(VL_STREAM &stream)
{
  CHANLSYS *channel = stream.connection->channel;
  VL_ERROR_CODE status = VLS_write_out_of_band_row(channel, &stream.row);
  if (status == blobs_follow) {
    status = VLS_stream_send_blobs(&stream, 0);
    if (status != 0)
      drop_answer(channel);
  }
  if (status == 0 && stream.operation != VL_STREAM_OP_PLUGIN_CALL && holds_raster(stream.row)) {
    status = VLS_stream_load_raster(&stream);
    if (status != 0 && status != network_error)
      drop_answer(channel);
  }
  return status;
}

// Values set for one row are dropped once it was sent; binds stay.
void clear_set_values(VL_STREAM &stream)
{
  Row_Pointers &row = stream.row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (stream.bind_info[i].kind != set)
      continue;
    const VL_COLUMN_TYPE type = row.columns[i].vlm_type;
    if ((type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE) &&
        row.indicators[i] != VL_IND_NULL) {
      auto *copy = static_cast<VL_BLOB_INFO *>(row.storage[i]);
      std::free(copy->blob_buffer);
      copy->blob_buffer = nullptr;
      copy->blob_length = 0;
    }
    stream.bind_info[i].kind = unset;
    row.indicators[i] = VL_IND_NULL;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_execute_rows(VL_STREAM *stream, int32_t code)
{
  if (const VL_ERROR_CODE status = prepare_row(*stream, code); status != 0)
    return status;
  if (VLS_stream_is_external_file(stream) != 0) {
    const VL_ERROR_CODE status = VLS_stream_write_row_to_file(stream);
    if (status != 0)
      return status;
    clear_set_values(*stream);
    return 0;
  }
  if (buffers_rows(*stream)) {
    const VL_ERROR_CODE status = VLS_stream_buffer_row(stream, 0);
    clear_set_values(*stream);
    return status;
  }

  CHANLSYS *channel = stream->connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, code); status != 0)
    return status;
  if (CH_write_long(channel, stream->server_stream_id) != 0)
    return network_error;
  if (stream->operation == VL_STREAM_OP_SET_ROW)
    stream->row.num_params = 0;
  if (stream->operation == VL_STREAM_OP_SET_ROW || stream->operation == VL_STREAM_OP_UPDATE_WHERE)
    if (const VL_ERROR_CODE status = VLS_stream_write_parameters(stream); status != 0)
      return status;
  const VL_ERROR_CODE sent = send_row(*stream);
  clear_set_values(*stream);
  if (sent != 0)
    return sent;
  VL_ERROR_CODE status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  if (stream->operation == VL_STREAM_OP_SET_ROW && status == no_rows_updated)
    return row_not_found;
  return status;
}

extern "C" VL_ERROR_CODE VLS_stream_execute_delete_table(VL_STREAM *stream)
{
  if (stream->connection->release.release < release_with_table_delete)
    return unsupported;
  CHANLSYS *channel = stream->connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, ExecuteDeleteTable); status != 0)
    return status;
  if (CH_write_long(channel, stream->server_stream_id) != 0)
    return network_error;
  if (const VL_ERROR_CODE status = VLS_stream_write_parameters(stream); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_read_long(channel, &status) != 0)
    return network_error;
  return status;
}
