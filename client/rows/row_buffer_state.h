// The row buffer record, shared by its packing and its wire code.
#ifndef VLM_ROWS_ROW_BUFFER_STATE_H
#define VLM_ROWS_ROW_BUFFER_STATE_H

#include "vlm_row_buffer.h"

#include <rpc/xdr.h>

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
  int32_t position;    // native: cursor in the block
  int32_t read_limit;  // native: end of the received bytes
  int32_t open_slot;   // place of the open piece's count word, -1: none
  int32_t encoding;
  XDR xdr; // over the block in XDR mode, once it exists
  // Where each large-object column's piece of the current row starts; -1
  // when it is not in this buffer.
  std::vector<int32_t> blob_places;
  int32_t release;
};

namespace rowbuffer
{

// Bytes of the row's image in the buffer's encoding; -1 for a column type
// outside 1-15.
int64_t row_image_size(const Row_Pointers *row, const SB_Buffer *buffer);
// Allocates the data block when it is missing: 0 or -999.
VL_ERROR_CODE ensure_block(SB_Buffer *buffer);
// Points the XDR stream at the block: the whole capacity for filling,
// the bytes used for reading.
void attach_stream(SB_Buffer *buffer);
// Ends an open large-object piece: its count goes into its slot. 0, -1
// (no open piece) or -10.
VL_ERROR_CODE close_piece(SB_Buffer *buffer);
// Closes the open piece when there is one: 0 or close_piece's status.
VL_ERROR_CODE end_open_piece(SB_Buffer *buffer);
// -3006 unless a fill buffer; then the block is allocated: 0 or -999.
VL_ERROR_CODE start_filling(SB_Buffer *buffer);
// start_filling, then the open piece of the previous row is closed.
VL_ERROR_CODE start_row(SB_Buffer *buffer);
// Whether a row of `needed` bytes may follow: -3001 when it does not fit
// or, with `check`, the fill threshold or the row limit is reached; -3003
// with the out-of-band flag set when it does not fit an empty buffer.
VL_ERROR_CODE check_room(SB_Buffer *buffer, int64_t needed, int32_t check);
// Whether a row may be read: -3006 unless a read buffer, -3003 out of
// band, -4 (last buffer) or -3002 without rows; else 0.
VL_ERROR_CODE check_readable(const SB_Buffer *buffer);

} // namespace rowbuffer

#endif
