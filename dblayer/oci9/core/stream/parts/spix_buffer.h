// The grid index rows a stream buffers while it writes features
// (layers/grid/spatial_index_writes.h writes them).
#pragma once

#include <stdint.h>

// The row buffer a stream keeps (a part of DB_STREAM, zeroed with it): the
// feature ids, then the six VARNUM columns gx, gy, eminx, eminy, emaxx,
// emaxy, `capacity` rows each, in one owned block.
struct DB_SPIX_BUFFER {
  int32_t capacity;
  int32_t row_count;
  int32_t binds_done;
  int32_t delete_binds; // ids the prepared delete has binds for
  uint8_t *block;
  int32_t *fids;
  uint8_t *varnums[6];
};
