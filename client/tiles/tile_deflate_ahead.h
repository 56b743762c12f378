// Zlib tiles deflated ahead of their tile buffer (on other threads, each
// with a deflate state of its own), then placed as the buffer's own
// encoding would have placed them: the same bytes, the same room rule.
#pragma once

#include "vlm_tile_buffer.h"
#include "vlm_tile_codecs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room enough for the deflated form of the tile's data. */
int32_t RB_deflated_tile_room(const VL_RASTILEINFO *tile);
/* The stored form of a zlib tile (multi-byte pixels reversed first) at
 * `out`; *length in: its room, out: the bytes made. 0; -65; -66 a tile
 * that is not zlib or has fewer bytes than its pixels; -1; -999. */
VL_ERROR_CODE RB_deflate_tile(VLS_ZSTREAM *deflater, const VL_RASTILEINFO *tile,
                              unsigned char *out, int32_t *length);
/* RB_put_tile with encoding for a zlib tile whose stored form
 * RB_deflate_tile made; a negative `length` is the status of its failed
 * deflate, answered where the buffer's own deflate would have failed. */
VL_ERROR_CODE RB_put_deflated_tile(RB_Buffer *buffer, const VL_RASTILEINFO *tile,
                                   int32_t skip_empty, const unsigned char *deflated,
                                   int32_t length);

#ifdef __cplusplus
}
#endif
