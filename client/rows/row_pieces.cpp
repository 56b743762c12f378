// Large-object pieces after a row: each one its count word and its bytes
// (XDR: a big-endian count and the bytes padded with zeros to a multiple
// of 4). A piece stays open while more of the value may follow; closing it
// writes its count into the word kept for it.
#include "rows/forms/native.h"
#include "rows/forms/xdr.h"
#include "rows/row_buffer_state.h"
#include "vlm_files.h"
#include "vlm_row_buffer_room.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using rowforms::padded;

namespace
{

bool xdr_mode(const SB_Buffer *buffer)
{
  return buffer->encoding == SB_XDR;
}

void store_count(SB_Buffer *buffer, int32_t at, int32_t count)
{
  unsigned char *p = buffer->data + at;
  if (xdr_mode(buffer))
    rowforms::Xdr::Writer{p}.i32(count);
  else
    rowforms::Native::Writer{p}.i32(count);
}

int32_t load_count(const SB_Buffer *buffer, int32_t at)
{
  const unsigned char *p = buffer->data + at;
  return xdr_mode(buffer) ? rowforms::Xdr::Reader{p}.i32() : rowforms::Native::Reader{p}.i32();
}

} // namespace

namespace rowbuffer
{

VL_ERROR_CODE close_piece(SB_Buffer *buffer)
{
  if (buffer->open_slot < 0)
    return -1;
  const int32_t slot = buffer->open_slot;
  const int32_t length = buffer->position - slot - 4;
  if (length < 0)
    return -1;
  if (xdr_mode(buffer)) {
    const int32_t padding = padded(length) - length;
    if (padding > buffer->capacity - buffer->position)
      return -10;
    std::memset(buffer->data + buffer->position, 0, static_cast<size_t>(padding));
    buffer->position += padding;
  }
  store_count(buffer, slot, length);
  buffer->open_slot = -1;
  buffer->bytes_used = buffer->position;
  return 0;
}

} // namespace rowbuffer

extern "C" VL_ERROR_CODE SB_put_blob(int32_t length, const void *bytes, int16_t column,
                                     int16_t piece_flag, SB_Buffer *buffer)
{
  if (length < 0 || !buffer || column < 0 || (!bytes && length > 0))
    return -66;
  VL_ERROR_CODE rc = rowbuffer::start_filling(buffer);
  if (rc != 0)
    return rc;
  const bool xdr = xdr_mode(buffer);
  if (xdr && column >= SB_MAX_XDR_BLOB_COLUMNS)
    return -66;
  const bool continuing = column == buffer->partial_column && buffer->open_slot >= 0;
  if (!continuing && (rc = rowbuffer::end_open_piece(buffer)) != 0)
    return rc;
  // XDR keeps room for the padding that closing the piece adds.
  const int64_t needed = int64_t{length} + (continuing ? 0 : 4) + (xdr ? 3 : 0);
  if (needed > buffer->capacity - buffer->position) {
    if (column != buffer->partial_column)
      return SB_FULL;
    rc = rowbuffer::end_open_piece(buffer);
    return rc != 0 ? rc : SB_FULL;
  }
  if (!continuing) {
    buffer->partial_column = column;
    buffer->open_slot = buffer->position;
    std::memset(buffer->data + buffer->position, 0, 4);
    buffer->position += 4;
  }
  if (length > 0) {
    // Bytes written in place (SB_blob_room) stay where they are.
    if (bytes != buffer->data + buffer->position)
      std::memcpy(buffer->data + buffer->position, bytes, static_cast<size_t>(length));
    buffer->position += length;
  }
  if (piece_flag == SB_LAST_PIECE) {
    if ((rc = rowbuffer::close_piece(buffer)) != 0)
      return rc;
    buffer->partial_column = SB_NO_COLUMN;
  }
  buffer->bytes_used = buffer->position;
  return 0;
}

extern "C" VL_ERROR_CODE SB_blob_room(SB_Buffer *buffer, int16_t column, int32_t length,
                                      void **room)
{
  if (!buffer || !room || column < 0 || length < 0)
    return -66;
  *room = nullptr;
  if (VL_ERROR_CODE rc = rowbuffer::start_filling(buffer); rc != 0)
    return rc;
  const bool xdr = xdr_mode(buffer);
  if (xdr && column >= SB_MAX_XDR_BLOB_COLUMNS)
    return -66;
  const bool continuing = column == buffer->partial_column && buffer->open_slot >= 0;
  // Closing another column's open piece may add XDR padding first; only a
  // buffer without one can say where the piece goes without changing.
  if (!continuing && buffer->open_slot >= 0)
    return SB_FULL;
  const int64_t needed = int64_t{length} + (continuing ? 0 : 4) + (xdr ? 3 : 0);
  if (needed > buffer->capacity - buffer->position)
    return SB_FULL;
  *room = buffer->data + buffer->position + (continuing ? 0 : 4);
  return 0;
}

extern "C" VL_ERROR_CODE SB_get_blob(SB_Buffer *buffer, const Row_Pointers *row, int16_t column,
                                     VL_BLOB_INFO *value)
{
  if (!buffer || !row || !value || !row->columns || !row->indicators || column < 0 ||
      column >= row->num_columns)
    return -66;
  if (buffer->type != SB_TYPE_READ)
    return SB_WRONG_TYPE;
  if (row->indicators[column] == VL_IND_NULL)
    return -1004;
  const int32_t type = row->columns[column].vlm_type;
  if (type != VL_BLOB_TYPE && type != VL_CLOB_TYPE && type != VL_NCLOB_TYPE)
    return -114;
  const auto slot = static_cast<size_t>(column);
  if (buffer->out_of_band || slot >= buffer->blob_places.size() || buffer->blob_places[slot] < 0) {
    value->blob_length = 0;
    return SB_BLOB_NOT_HERE;
  }
  // The place was checked when the row was read; the block may since have
  // been received again.
  const int32_t place = buffer->blob_places[slot];
  const int32_t left = buffer->bytes_used - place - 4;
  if (left < 0)
    return -10;
  const int32_t count = load_count(buffer, place);
  if (count < 0 || (xdr_mode(buffer) ? (int64_t{count} + 3) & ~int64_t{3} : count) > left)
    return -10;
  // blob_length only says what the block holds at least: a grown block
  // keeps a segment's room, which a kept block read after it relies on.
  if (!value->blob_buffer || value->blob_length < count) {
    void *grown = std::realloc(value->blob_buffer,
                               static_cast<size_t>(std::max(count, VLS_BLOB_SEGMENT_SIZE)));
    if (!grown)
      return VLS_NO_MEMORY_INTERNAL;
    value->blob_buffer = static_cast<unsigned char *>(grown);
  }
  if (count > 0)
    std::memcpy(value->blob_buffer, buffer->data + place + 4, static_cast<size_t>(count));
  value->blob_length = count;
  if (buffer->row_count == 0 && column == buffer->partial_column)
    return SB_BLOB_NOT_HERE;
  return 0;
}
