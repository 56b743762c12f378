/* One tile of one raster band at one pyramid level. */
#ifndef VLM_RASTER_TILE_H
#define VLM_RASTER_TILE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fields of the pixel type word. */
#define VL_PIXEL_COMPRESSION(word) ((int32_t)(((uint32_t)(word) >> 10) & 0x3F))
#define VL_PIXEL_TYPE_CODE(word)   ((int32_t)((uint32_t)(word) >> 16))
#define VL_PIXEL_BITS(word)        (VL_PIXEL_TYPE_CODE(word) >> 3)

/* Compression codes. */
#define VL_COMPRESSION_NONE 0
#define VL_COMPRESSION_ZLIB 1
#define VL_COMPRESSION_JPEG 2
#define VL_COMPRESSION_JP2  3

typedef struct {
  char tag[4]; /* "TiE" while valid */
  int32_t rasterband_id;
  uint32_t band_types; /* pixel type word: compression bits 10-15, type bits 16-31 */
  int32_t row;
  int32_t column;
  int32_t level;
  unsigned char *pixel_data; /* not owned */
  int32_t data_length;       /* bytes at pixel_data */
  int32_t num_pixels;
} VL_RASTILEINFO;

#ifdef __cplusplus
}
#endif

#endif
