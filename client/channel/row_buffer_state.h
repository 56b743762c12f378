// The row buffer record, shared by its packing and its wire code.
#ifndef VLM_CHANNEL_ROW_BUFFER_STATE_H
#define VLM_CHANNEL_ROW_BUFFER_STATE_H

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

} // namespace rowbuffer

#endif
