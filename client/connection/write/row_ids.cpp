// Row ids of inserted rows, given from ranges the stream reserves.
#include "vlm_channel_values.h"
#include "vlm_request.h"
#include "vlm_write_ops.h"

namespace
{

constexpr VL_ERROR_CODE network_error = -10;

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_get_rowid_range(VL_STREAM *stream)
{
  CHANLSYS *channel = stream->connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, RowIdsGetRange); status != 0)
    return status;
  VL_ERROR_CODE status = 0;
  if (CH_write_long(channel, stream->registration_id) != 0 || CH_read_long(channel, &status) != 0)
    return network_error;
  if (status != 0)
    return status;
  uint32_t next = 0;
  int32_t count = 0;
  if (CH_read_ulong(channel, &next) != 0 || CH_read_long(channel, &count) != 0)
    return network_error;
  stream->next_rowid = next;
  stream->rowid_count = count;
  return 0;
}

extern "C" void VLS_stream_assign_rowid(VL_STREAM *stream, int16_t index)
{
  if (stream->rowid_count <= 0)
    return;
  Row_Pointers &row = stream->row;
  void *storage = row.storage[index];
  switch (row.columns[index].vlm_type) {
  case VL_INT16_TYPE:
    *static_cast<int16_t *>(storage) = static_cast<int16_t>(stream->next_rowid & 0xffff);
    break;
  case VL_INT32_TYPE:
    *static_cast<int32_t *>(storage) = static_cast<int32_t>(stream->next_rowid);
    break;
  case VL_INT64_TYPE:
    *static_cast<int64_t *>(storage) = static_cast<int64_t>(stream->next_rowid);
    break;
  default:
    break;
  }
  stream->bind_info[index].kind = 1;
  row.indicators[index] = VL_IND_VALUE;
  row.values[index] = storage;
  --stream->rowid_count;
  ++stream->next_rowid;
}
