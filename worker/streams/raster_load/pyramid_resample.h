/* One tile of a pyramid level made from the tiles of the level below:
 * each output pixel from the 2 x 2 source pixels it covers (and, for the
 * cubic method, their 4 x 4 neighbourhood). Pixels are decoded, in the
 * machine's order; masks hold one validity bit per pixel, the most
 * significant bit first. */
#ifndef WORKER_STREAMS_RASTER_LOAD_PYRAMID_RESAMPLE_H
#define WORKER_STREAMS_RASTER_LOAD_PYRAMID_RESAMPLE_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SV_PYRAMID_NEAREST 1
#define SV_PYRAMID_AVERAGE 2
#define SV_PYRAMID_CUBIC   3

/* Sources and output of one output tile (c, r). The sources are given row
 * by row: for the nearest and average methods the 2 x 2 tiles from
 * (2c, 2r) in slots 0, 1, 2, 3; for the cubic method the 4 x 4 tiles from
 * (2c - 1, 2r - 1) in slots 0..15. A null pixel block is a missing tile,
 * a null mask a tile whose pixels are all valid. */
typedef struct SV_PYRAMID_TILES {
  int32_t pixel_type; /* VLS_PIXEL_TYPE_* */
  int32_t tile_width;
  int32_t tile_height;
  const void *pixels[16];
  const uint8_t *masks[16];
  void *out_pixels;  /* the tile's pixel bytes */
  uint8_t *out_mask; /* the tile's mask bytes; bits of pixels without a valid source are clear */
} SV_PYRAMID_TILES;

/* Fills the output by the method: 0; -1004 when the output's own source
 * tiles are all missing (no tile is made); -66 for a method other than 1-3
 * or an unknown pixel type. */
VL_ERROR_CODE S_pyramid_resample(int32_t method, SV_PYRAMID_TILES *tiles);

#ifdef __cplusplus
}
#endif

#endif
