/* Validity bitmaps of raster blocks: one bit per pixel, set when the pixel
 * holds data. Pixel (x, y) is bit y x width + x, in byte bit / 8 under the
 * mask 0x80 >> (bit mod 8).
 *
 * Serialized form: bit count, byte length, width, height and a zero word
 * (little-endian int32 each), then the bits. Encoded form: the serialized
 * form when it is at most 4096 bytes, else a little-endian int32 c and c
 * bytes of the serialized form deflated with zlib. */
#ifndef VLM_RASTER_BITMAP_H
#define VLM_RASTER_BITMAP_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_RASTER_BITMAP_HEADER_SIZE 20
#define VLS_RASTER_BITMAP_PLAIN_LIMIT 4096

typedef struct {
  int32_t bit_count;   /* width x height */
  int32_t byte_length; /* (bit_count + 7) / 8 */
  int32_t width;
  int32_t height;
  unsigned char *bits;
} Raster_Bitmap;

/* A bitmap over `bits` (the caller's block, filled with 0xFF or 0x00 when
 * `initialise` is set) or over a block of its own filled by `value`. NULL
 * for a negative size, a bit count beyond int32 or no memory. */
Raster_Bitmap *VLS_raster_bitmap_create(int32_t width, int32_t height, unsigned char *bits,
                                        int32_t initialise, int32_t value);
/* Every byte 0xFF (value set) or 0x00. 0. */
VL_ERROR_CODE VLS_raster_bitmap_reset(Raster_Bitmap *bitmap, int32_t value);
/* Frees the record, and the bits when `free_bits` is set. NULL is ignored. */
void VLS_raster_bitmap_destroy(Raster_Bitmap *bitmap, int32_t free_bits);
/* Attaches a block of at least byte_length bytes: 0; else -1 with a line on
 * standard error and the bitmap unchanged. */
VL_ERROR_CODE VLS_raster_bitmap_set_buffer(Raster_Bitmap *bitmap, unsigned char *bits,
                                           int32_t size);
/* Nonzero when the pixel's bit is set; 0 outside the bitmap. */
int32_t VLS_raster_bitmap_test(const Raster_Bitmap *bitmap, int32_t x, int32_t y);
/* Sets (value nonzero) or clears one bit; -1 outside the bitmap. */
VL_ERROR_CODE VLS_raster_bitmap_set(Raster_Bitmap *bitmap, int32_t x, int32_t y, int32_t value);
/* Sets or clears the inclusive rectangle {min x, min y, max x, max y},
 * clipped to the bitmap. 0. */
VL_ERROR_CODE VLS_raster_bitmap_set_range(Raster_Bitmap *bitmap, const int64_t rectangle[4],
                                          int32_t value);
/* Copies all of `source` with its top-left corner at (x, y) of
 * `destination`, clipped to the destination. 0; -66 for negative x or y. */
VL_ERROR_CODE VLS_raster_bitmap_copy(Raster_Bitmap *destination, const Raster_Bitmap *source,
                                     int32_t x, int32_t y);
/* 1 when every bit is set (clear), else 0; 1 for a bitmap of no pixels. */
int32_t VLS_raster_bitmap_is_full(const Raster_Bitmap *bitmap);
int32_t VLS_raster_bitmap_is_empty(const Raster_Bitmap *bitmap);

/* The serialized form in a block from VLS_buffer_alloc (free it with
 * VLS_buffer_free and *length). 0, -65 or -999. */
VL_ERROR_CODE VLS_raster_bitmap_serialize(const Raster_Bitmap *bitmap, unsigned char **block,
                                          int32_t *length);
/* A new bitmap with bits of its own, or NULL when the header does not match
 * width, height and length, or memory runs out. */
Raster_Bitmap *VLS_raster_bitmap_deserialize(const unsigned char *block, int32_t length,
                                             int32_t width, int32_t height);
/* (width x height + 7) / 8 + 20, or 0 when either is below 1. */
int32_t VLS_raster_bitmap_get_serialized_length(int32_t width, int32_t height);

/* The encoded form in a block of *block_size bytes from VLS_buffer_alloc;
 * *encoded_length of them are used. 0, -65, -999, or -1 when deflating
 * fails (nothing is then handed out). */
VL_ERROR_CODE VLS_raster_bitmap_encode(const Raster_Bitmap *bitmap, unsigned char **block,
                                       int32_t *block_size, int32_t *encoded_length);
/* A new bitmap from an encoded form, or NULL when it is damaged, does not
 * match width and height, or memory runs out. */
Raster_Bitmap *VLS_raster_bitmap_decode(const unsigned char *block, int32_t length, int32_t width,
                                        int32_t height);
/* The room that an encoded form may need, or 0 when either size is below 1. */
int32_t VLS_raster_bitmap_get_encoded_length(int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif

#endif
