// The row buffer record, shared by its packing and its wire code.
#ifndef VLM_ROWS_ROW_BUFFER_STATE_H
#define VLM_ROWS_ROW_BUFFER_STATE_H

#include "rows/row_layout.h"
#include "vlm_row_buffer.h"

#include <cstdint>
#include <vector>

struct SB_Buffer {
  int32_t status;
  int32_t bytes_used;
  int32_t row_count;
  int16_t partial_column; // SB_NO_COLUMN: none
  int32_t last;
  int32_t out_of_band;
  int32_t capacity;
  int32_t fill_threshold;
  int32_t max_size;
  int32_t row_limit;
  int16_t type;
  unsigned char *data; // capacity bytes once used
  int32_t position;    // cursor in the block: where the next row goes or is read
  int32_t open_slot;   // place of the open piece's count word, -1: none
  int32_t encoding;
  // Where each large-object column's piece of the current row starts; -1
  // when it is not in this buffer.
  std::vector<int32_t> blob_places;
  int32_t release;
  rowlayout::Layout layout; // of the column list of the last row
};

namespace rowbuffer
{

// Bytes of the row's image in the buffer's encoding (the XDR band names
// counted at their longest), the buffer's layout fitted to the row's
// column list; -1 for a column type outside 1-15, -999.
int64_t row_image_size(SB_Buffer *buffer, const Row_Pointers *row);
// Allocates the data block when it is missing: 0 or -999.
VL_ERROR_CODE ensure_block(SB_Buffer *buffer);
// Ends an open large-object piece: its count goes into its slot. 0, -1
// (no open piece) or -10.
VL_ERROR_CODE close_piece(SB_Buffer *buffer);
// Closes the open piece when there is one: 0 or close_piece's status.
inline VL_ERROR_CODE end_open_piece(SB_Buffer *buffer)
{
  return buffer->open_slot >= 0 ? close_piece(buffer) : 0;
}
// Calls each row operation starts with; inline, as they are paid per row.

// -3006 unless a fill buffer; then the block is allocated: 0 or -999.
inline VL_ERROR_CODE start_filling(SB_Buffer *buffer)
{
  if (buffer->type != SB_TYPE_FILL)
    return SB_WRONG_TYPE;
  return buffer->data ? 0 : ensure_block(buffer);
}

// start_filling, then the open piece of the previous row is closed.
inline VL_ERROR_CODE start_row(SB_Buffer *buffer)
{
  const VL_ERROR_CODE rc = start_filling(buffer);
  return rc != 0 ? rc : end_open_piece(buffer);
}

// Whether a row of `needed` bytes may follow: -3001 when it does not fit
// or, with `check`, the fill threshold or the row limit is reached; -3003
// with the out-of-band flag set when it does not fit an empty buffer.
inline VL_ERROR_CODE check_room(SB_Buffer *buffer, int64_t needed, int32_t check)
{
  if (needed > buffer->capacity - buffer->bytes_used) {
    if (buffer->bytes_used != 0)
      return SB_FULL;
    buffer->out_of_band = 1;
    return SB_OUT_OF_BAND;
  }
  if (check != 0 &&
      (buffer->bytes_used > buffer->fill_threshold || buffer->row_count >= buffer->row_limit))
    return SB_FULL;
  return 0;
}

// Whether a row may be read: -3006 unless a read buffer, -3003 out of
// band, -4 (last buffer) or -3002 without rows; else 0.
inline VL_ERROR_CODE check_readable(const SB_Buffer *buffer)
{
  if (buffer->type != SB_TYPE_READ)
    return SB_WRONG_TYPE;
  if (buffer->out_of_band)
    return SB_OUT_OF_BAND;
  if (buffer->row_count <= 0)
    return buffer->last ? VL_FINISHED : SB_EMPTY;
  return 0;
}

} // namespace rowbuffer

#endif
