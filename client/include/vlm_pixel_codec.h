/* The stored form of a raster tile's pixel block and the pixel type word
 * that describes it.
 *
 * Pixel type word: bits 10-15 the compression code (0 none, 1 zlib,
 * 2 JPEG, 3 JPEG 2000), bits 16-31 the pixel type code (bits per pixel
 * times 8, plus 1 when signed, plus 2 for 32-bit floats; 512 for 64-bit
 * floats); bits 0-9 are carried unchanged.
 *
 * A raw block is its pixel part (the pixel byte count) and an opaque
 * trailing part, usually the validity mask. Stored pixels of 16, 32 and 64
 * bits are big-endian except in JPEG 2000 frames. JPEG and JPEG 2000
 * frames are a byte 0 and the codec stream, or, with a trailing part, a
 * byte 255, the stream's size (4 bytes, least significant first), the
 * stream and a zlib stream of the trailing part. */
#ifndef VLM_PIXEL_CODEC_H
#define VLM_PIXEL_CODEC_H

#include "vlm_error.h"
#include "vlm_raster_tile.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_PIXEL_TYPE_1BIT   8
#define VLS_PIXEL_TYPE_4BIT   32
#define VLS_PIXEL_TYPE_UCHAR  64
#define VLS_PIXEL_TYPE_CHAR   65
#define VLS_PIXEL_TYPE_USHORT 128
#define VLS_PIXEL_TYPE_SHORT  129
#define VLS_PIXEL_TYPE_ULONG  256
#define VLS_PIXEL_TYPE_LONG   257
#define VLS_PIXEL_TYPE_FLOAT  258
#define VLS_PIXEL_TYPE_DOUBLE 512

/* Fields of the word and compression codes: vlm_raster_tile.h. */
#define VLS_PIXEL_WORD(type, compression)                                                          \
  ((int32_t)(((uint32_t)(type) << 16) | (((uint32_t)(compression)&0x3F) << 10)))

/* 1 for one of the ten pixel type codes above, else 0. */
int32_t VLS_pixel_type_is_valid(int32_t pixel_type);

/* The codec contexts one user of encode and decode keeps between calls;
 * each is made on first need and reused for every later block. */
typedef struct VLS_CODEC_STATE VLS_CODEC_STATE;

/* -65 null out-parameter; -999 no memory. */
VL_ERROR_CODE VLS_codec_init(VLS_CODEC_STATE **state);
/* Ends every context the state holds and frees it; -65 for null. */
VL_ERROR_CODE VLS_codec_end(VLS_CODEC_STATE *state);

/* Turns the raw block in `data` (`*length` bytes, of which the first
 * `pixel_bytes` are pixels) into its stored form in place and sets
 * `*length` to the stored length. `columns` and `rows` are the tile's
 * size for JPEG and JPEG 2000; `quality` goes to those codecs unchanged.
 * The compressed streams pass through `work` (`work_size` bytes); a zlib
 * form may be longer than the raw block and is copied back whole, so both
 * buffers hold at least 1.001 x length + 12.5 bytes when zlib is asked for.
 * 0; -1 a pixel byte count that is not whole pixels, a codec failure or a
 * JPEG or JPEG 2000 frame that does not shrink the block; -65 a null
 * argument; -66 a depth the codec cannot take (JPEG 8 bits, JPEG 2000 8
 * or 16), lengths out of range, or a tile larger than the pixel part;
 * -316 a compression code above 3. On failure the block and its length
 * are as they were. */
VL_ERROR_CODE VLS_pixel_data_encode(VLS_CODEC_STATE *state, void *data, int32_t *length,
                                    int32_t pixel_bytes, int32_t pixel_word, int32_t quality,
                                    int32_t columns, int32_t rows, void *work, int32_t work_size);

/* Decodes the stored block `stored` (`*length` bytes, not changed) into
 * `destination` (`destination_size` bytes) and sets `*length` to the
 * decoded length. `pixel_bytes` is the pixel part of the decoded block;
 * `work` holds the inflated block of zlib blocks of multi-byte pixels.
 * 0; -1 a malformed or oversized block, a codec failure; -65 a null
 * argument; -66 lengths out of range; -316 a compression code above 3.
 * The destination may hold a partial result after a failure. */
VL_ERROR_CODE VLS_pixel_data_decode(VLS_CODEC_STATE *state, const void *stored, int32_t *length,
                                    void *destination, int32_t destination_size,
                                    int32_t pixel_bytes, int32_t pixel_word, void *work,
                                    int32_t work_size);

/* One pixel of a pixel part as a double, by its 0-based number. Writers
 * round half away from zero and clamp to the type's range (NaN writes 0);
 * the 1- and 4-bit writers leave the byte's other pixels alone. */
void VLS_pixel_read_1bit(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_4bit(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_char(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_uchar(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_short(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_ushort(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_long(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_ulong(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_float(const void *pixels, int32_t index, double *value);
void VLS_pixel_read_double(const void *pixels, int32_t index, double *value);

void VLS_pixel_write_1bit(void *pixels, int32_t index, double value);
void VLS_pixel_write_4bit(void *pixels, int32_t index, double value);
void VLS_pixel_write_char(void *pixels, int32_t index, double value);
void VLS_pixel_write_uchar(void *pixels, int32_t index, double value);
void VLS_pixel_write_short(void *pixels, int32_t index, double value);
void VLS_pixel_write_ushort(void *pixels, int32_t index, double value);
void VLS_pixel_write_long(void *pixels, int32_t index, double value);
void VLS_pixel_write_ulong(void *pixels, int32_t index, double value);
void VLS_pixel_write_float(void *pixels, int32_t index, double value);
void VLS_pixel_write_double(void *pixels, int32_t index, double value);

#ifdef __cplusplus
}
#endif

#endif
