/* The raster value of a written row: its checks before the row is sent,
 * the load of its pixels after it, and the engine that cuts the program's
 * image into rows of tiles. */
#ifndef VLM_RASTER_LOAD_H
#define VLM_RASTER_LOAD_H

#include "vlm_error.h"
#include "vlm_raster_bitmap.h"
#include "vlm_raster_records.h"
#include "vlm_raster_tile.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Checks the raster attribute bound to column `index` before the row is
 * sent. 0; -41 (with a line through VLS_print_debug for some causes);
 * -128 on a buffered stream; -401 mosaic mode with an image origin; -88
 * mosaic mode 2 for a peer below release 90000. */
VL_ERROR_CODE VLS_stream_check_raster_value(VL_STREAM *stream, int16_t index);
/* Sends the raster of the row just sent and its tiles, at most one tile
 * buffer awaiting the worker's answer; the answer of the last buffer is
 * left for the row send to read. 0; -10; -13; -66 band records that do
 * not match the attribute; -233; -294; -295; -303; -1 a refused callback;
 * the worker's status or answer. */
VL_ERROR_CODE VLS_stream_load_raster(VL_STREAM *stream);

/* The working record of one load: where the cut of the program's image
 * stands and the geometry of the tiles. */
typedef struct Raster_Load_State {
  unsigned char *pixel_data; /* the callback's current block */
  int32_t data_length;
  unsigned char *mask; /* the callback's mask of that block */
  int32_t mask_length;
  unsigned char *tile_row; /* tiles_across slots of tile_bytes: pixels, then mask bits */
  int32_t buffer_size;
  int32_t bits_per_pixel;
  int32_t has_block;    /* 0: the next block must be asked for */
  int32_t pixel_row;    /* tile-grid row the next scanline fills */
  int32_t tile_row_nbr; /* tile row of the current band being filled */
  int32_t tile_column;  /* tile column the next piece of a scanline goes to */
  int32_t level;
  int64_t position; /* pixels of the current block already cut */
  int32_t image_width;
  int32_t image_height;
  int32_t tile_width;
  int32_t tile_height;
  int32_t tiles_across;
  int32_t tiles_down;
  int32_t x_remainder; /* columns of the last tile column holding pixels, 0 = full */
  int32_t y_remainder;
  int32_t x_offset; /* the image's first pixel inside its tile */
  int32_t y_offset;
  int32_t first_tile_column;
  int32_t first_tile_row;
  int32_t tile_bytes;
  int32_t data_bytes;
  int32_t mask_bytes;
  int32_t band_index; /* current band; band_count once every band is done */
  int32_t band_count;
  VL_RASBANDINFO *bands; /* the worker's band records, in load order */
  Raster_Bitmap *bitmap; /* tile_width x tile_height bits over one slot's mask */
} Raster_Load_State;

/* Makes the next row of tiles into the first tiles_across records; a count
 * of 0 means the data have ended. 0 or -1 (a refused callback or block). */
VL_ERROR_CODE VLS_raster_load_next_tile_row(Raster_Load_State *state,
                                            const VL_RASTERATTR *attribute, VL_RASTILEINFO *tiles,
                                            int32_t *count);
/* The next block of scanlines from the callback. 0, -4 at the end of the
 * data, -1 for a refused block. */
VL_ERROR_CODE VLS_raster_load_read_scanlines(Raster_Load_State *state,
                                             const VL_RASTERATTR *attribute);
/* Import mode: the next tiles from the callback, placed in the band's
 * grid. 0 or -1 (a refused callback, too many tiles, a band index outside
 * the band records). */
VL_ERROR_CODE VLS_raster_load_read_tiles(Raster_Load_State *state, const VL_RASTERATTR *attribute,
                                         VL_RASTILEINFO *tiles, int32_t *count);

/* Copies `count` pixels of `bits_per_pixel` bits, most significant bit
 * first. 0, or -1 for a depth above 7 that is not whole bytes. */
VL_ERROR_CODE VLS_copy_pixels(unsigned char *target, int64_t target_index,
                              const unsigned char *source, int64_t source_index, int64_t count,
                              int32_t bits_per_pixel);
/* VLS_copy_pixels of one bit per pixel. */
VL_ERROR_CODE VLS_copy_mask_bits(unsigned char *target, int64_t target_index,
                                 const unsigned char *source, int64_t source_index, int64_t count);

#ifdef __cplusplus
}
#endif

#endif
