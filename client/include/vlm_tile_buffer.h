/* Blocks of raster tiles: the loading side appends tiles, optionally in
 * their stored form (byte order and compression by the tile's pixel type
 * word), the reading side takes them out in order, optionally decoding
 * them. A tile image is seven native int32 words (stored length, band id,
 * pixel type word, pixel count, row, column, level) and the stored bytes.
 *
 * Stored forms, for b bits per pixel, n pixels and p = n x (b / 8) whole
 * pixel bytes (the bytes after them are the tail, one bit per pixel):
 * 16-, 32- and 64-bit pixels byte-reversed (not for JPEG 2000); code 0
 * as is; code 1 deflated in one piece; codes 2 and 3 a byte 0 and the
 * codestream, or with a tail a byte 255, the codestream's length (4 bytes,
 * little-endian), the codestream and the deflated tail. */
#ifndef VLM_TILE_BUFFER_H
#define VLM_TILE_BUFFER_H

#include "vlm_error.h"
#include "vlm_raster_tile.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RB_BUFFER_FULL      (-3001) /* the tile does not fit; nothing stored */
#define RB_BUFFER_EMPTY     (-3002) /* no tile left */
#define RB_TILE_HEADER_SIZE 28

typedef struct RB_Buffer RB_Buffer;
typedef struct CHANLSYS CHANLSYS;

/* A buffer of `capacity` data bytes. 0, -65, -66 (capacity below 1) or
 * -999. */
VL_ERROR_CODE RB_init(RB_Buffer **buffer, int32_t capacity);
/* Releases everything and sets *buffer to NULL. */
void RB_free(RB_Buffer **buffer);
/* No tiles, status and last flag 0. */
void RB_reset(RB_Buffer *buffer);
int32_t RB_is_empty(const RB_Buffer *buffer);
int32_t RB_is_last(const RB_Buffer *buffer);
void RB_set_last(RB_Buffer *buffer);
int32_t RB_get_buffer_size(const RB_Buffer *buffer);
int32_t RB_get_num_tiles(const RB_Buffer *buffer);
void RB_set_error(RB_Buffer *buffer, VL_ERROR_CODE status);
VL_ERROR_CODE RB_get_error(const RB_Buffer *buffer);

/* Appends a tile, in its stored form when `encode` is set (`quality` goes
 * to the JPEG or JPEG 2000 coder; the tile is width x height pixels).
 * With `skip_empty`, a tile of no data is accepted and not stored.
 * 0; -3001; -65 null arguments or data missing; -66 negative length or
 * fewer bytes than the pixels need; -246 band id below 1; -316 compression
 * code above 3; -1 a pixel depth the coder cannot take, or a codec
 * failure (the tile is then not stored); -999; a codec state's status. */
VL_ERROR_CODE RB_put_tile(RB_Buffer *buffer, const VL_RASTILEINFO *tile, int32_t width,
                          int32_t height, int32_t quality, int32_t skip_empty, int32_t encode);
/* Takes the next tile into `tile`, whose pixel_data must hold the buffer's
 * capacity. A tile whose decoded form (n x b / 8 bytes rounded up, plus
 * n / 8 rounded up for a tail) exceeds the capacity cannot be decoded.
 * 0; -3002; -65; -316 compression code above 3 when decoding; -1 a tile
 * that cannot be decoded (data length 0, the tile is used up) or a
 * damaged buffer; a codec state's status. */
VL_ERROR_CODE RB_get_tile(RB_Buffer *buffer, VL_RASTILEINFO *tile, int32_t decode);

/* Sends status, last flag, tile count and each tile (its seven header
 * words and stored bytes), then flushes the channel. 0 or -10. */
VL_ERROR_CODE RB_send_buffer(RB_Buffer *buffer, CHANLSYS *channel);
/* Appends the tiles of one received buffer after those it holds (reset
 * it first) and takes its status and last flag. 0; -999; -10 for a failed
 * transfer or a tile count or length that the buffer cannot hold. */
VL_ERROR_CODE RB_receive_buffer(RB_Buffer *buffer, CHANLSYS *channel);

#ifdef __cplusplus
}
#endif

#endif
