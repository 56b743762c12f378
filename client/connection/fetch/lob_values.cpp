// Large objects of the current row: from the row buffer, or from the
// worker when they stayed behind (request 51).
#include "connection/fetch/fetch_steps.h"

#include "vlm_channel_values.h"
#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_request.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_wstring.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

using namespace fetchsteps;

// The three value records share one layout.
static_assert(sizeof(VL_CLOB_INFO) == sizeof(VL_BLOB_INFO) &&
              offsetof(VL_CLOB_INFO, clob_buffer) == offsetof(VL_BLOB_INFO, blob_buffer));
static_assert(sizeof(VL_NCLOB_INFO) == sizeof(VL_BLOB_INFO) &&
              offsetof(VL_NCLOB_INFO, nclob_buffer) == offsetof(VL_BLOB_INFO, blob_buffer));

namespace
{

// Request 51: the value of column `index` in segments, appended to what
// `lob` holds.
VL_ERROR_CODE ask_worker(VL_STREAM &stream, int32_t index, VL_BLOB_INFO *lob)
{
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, SendBlob); status != 0)
    return status;
  if (CH_write_long(channel, stream.server_stream_id) != 0 ||
      CH_write_short(channel, static_cast<int16_t>(index)) != 0)
    return network_error;
  return VLS_read_direct_blob(channel, 0, 0, -1, lob);
}

template <typename Info>
VL_ERROR_CODE get_lob(VL_STREAM *stream, int16_t column, int32_t type, Info *info)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  const int32_t index = column - 1;
  VL_ERROR_CODE status = VLS_stream_check_get_column(stream, index, type, info);
  if (status == 0 && stream->row.indicators[index] == lob_taken)
    status = out_of_sequence;
  if (status == 0)
    status = VLS_stream_get_lob(stream, index, reinterpret_cast<VL_BLOB_INFO *>(info));
  if (status == 0) {
    if (reinterpret_cast<VL_BLOB_INFO *>(info)->blob_length == 0)
      status = null_value;
    else
      stream->row.indicators[index] = lob_taken;
  }
  return VLS_stream_return(stream, status, 1);
}

// A record of an export file lends its value; wide text is in host order.
VL_ERROR_CODE lob_from_file(VL_STREAM &stream, int32_t index, VL_BLOB_INFO *lob)
{
  const auto *value = static_cast<const VL_BLOB_INFO *>(stream.row.values[index]);
  const int32_t length = value != nullptr && value->blob_buffer != nullptr ? value->blob_length : 0;
  if (length <= 0) {
    stream.row.indicators[index] = VL_IND_NULL;
    return 0;
  }
  void *grown = std::realloc(lob->blob_buffer, static_cast<size_t>(length));
  if (grown == nullptr)
    return out_of_memory;
  lob->blob_buffer = static_cast<unsigned char *>(grown);
  std::memcpy(lob->blob_buffer, value->blob_buffer, static_cast<size_t>(length));
  lob->blob_length = length;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_get_lob(VL_STREAM *stream, int32_t index, VL_BLOB_INFO *lob)
{
  // A caller's buffer (from malloc) is filled from its start and grown.
  lob->blob_length = 0;
  if (stream->operation == VL_STREAM_OP_FILE_QUERY)
    return lob_from_file(*stream, index, lob);
  VL_ERROR_CODE status = SB_BLOB_NOT_HERE;
  if (stream->operation != VL_STREAM_OP_FETCH_ROW && stream->row_buffer != nullptr)
    status =
        SB_get_blob(stream->row_buffer->buffer.row, &stream->row, static_cast<int16_t>(index), lob);
  if (status == SB_BLOB_NOT_HERE)
    status = ask_worker(*stream, index, lob);
  if (status == null_value) {
    lob->blob_length = 0;
    status = 0;
  }
  status = client_status(status);
  if (status != 0)
    return status;
  if (lob->blob_length == 0)
    stream->row.indicators[index] = VL_IND_NULL;
  else if (stream->row.columns[index].vlm_type == VL_NCLOB_TYPE)
    VLS_wstr_from_storage(reinterpret_cast<uint16_t *>(lob->blob_buffer), lob->blob_length / 2);
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_get_blob_API(VL_STREAM *stream, int16_t column,
                                                VL_BLOB_INFO *blob)
{
  return get_lob(stream, column, VL_BLOB_TYPE, blob);
}

extern "C" VL_ERROR_CODE VL_stream_get_clob_API(VL_STREAM *stream, int16_t column,
                                                VL_CLOB_INFO *clob)
{
  return get_lob(stream, column, VL_CLOB_TYPE, clob);
}

extern "C" VL_ERROR_CODE VL_stream_get_nclob_API(VL_STREAM *stream, int16_t column,
                                                 VL_NCLOB_INFO *nclob)
{
  return get_lob(stream, column, VL_NCLOB_TYPE, nclob);
}
