// A row buffer on the channel: status, header words and the used bytes of
// the block in one exchange. A received header is checked against the
// buffer before any of its bytes is used.
#include "rows/row_buffer_state.h"
#include "vlm_channel.h"
#include "vlm_channel_values.h"

extern "C" VL_ERROR_CODE SB_send_buffer(CHANLSYS *channel, SB_Buffer *buffer)
{
  if (!channel || !buffer)
    return -10;
  if (rowbuffer::end_open_piece(buffer) != 0)
    return -10;
  bool ok = CH_write_long(channel, buffer->status) == 0;
  if (ok && buffer->status == 0) {
    ok = CH_write_long(channel, buffer->bytes_used) == 0 &&
         CH_write_long(channel, buffer->row_count) == 0 &&
         CH_write_short(channel, buffer->partial_column) == 0 &&
         CH_write_long(channel, buffer->last) == 0 &&
         CH_write_long(channel, buffer->out_of_band) == 0;
    if (ok && buffer->out_of_band != 1 && buffer->bytes_used > 0)
      ok = CH_write_block(channel, buffer->data, buffer->bytes_used) == 0;
  }
  if (CH_flush(channel) != 0)
    ok = false;
  return ok ? 0 : -10;
}

extern "C" VL_ERROR_CODE SB_receive_buffer(CHANLSYS *channel, SB_Buffer *buffer)
{
  if (!channel || !buffer)
    return -10;
  if (buffer->type != SB_TYPE_READ)
    return SB_WRONG_TYPE;
  SB_reset(buffer);
  VL_ERROR_CODE rc = rowbuffer::ensure_block(buffer);
  if (rc != 0)
    return rc;
  int32_t status = 0;
  if (CH_read_long(channel, &status) != 0)
    return -10;
  if (status != 0) {
    buffer->status = status;
    return status;
  }
  int32_t used = 0;
  int32_t rows = 0;
  int16_t partial = 0;
  int32_t last = 0;
  int32_t out_of_band = 0;
  if (CH_read_long(channel, &used) != 0 || CH_read_long(channel, &rows) != 0 ||
      CH_read_short(channel, &partial) != 0 || CH_read_long(channel, &last) != 0 ||
      CH_read_long(channel, &out_of_band) != 0)
    return -10;
  // A header that this buffer cannot hold is refused before its bytes.
  const bool xdr = buffer->encoding == SB_XDR;
  if (used < 0 || used > buffer->capacity || rows < 0 || rows > used || partial < SB_NO_COLUMN ||
      (xdr && partial >= SB_MAX_XDR_BLOB_COLUMNS))
    return -10;
  if (out_of_band != 1 && used > 0 && CH_read_block(channel, buffer->data, used) != 0)
    return -10;
  buffer->bytes_used = out_of_band == 1 ? 0 : used;
  buffer->row_count = rows;
  buffer->partial_column = partial;
  buffer->last = last != 0 ? 1 : 0;
  buffer->out_of_band = out_of_band == 1 ? 1 : 0;
  buffer->position = 0;
  return 0;
}
