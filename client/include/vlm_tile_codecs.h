/* One-call compression of whole blocks: zlib deflate and inflate, JPEG and
 * JPEG 2000 coding of single-band raster tiles. Each kind keeps a state
 * that a caller creates once and reuses for many blocks.
 *
 * Output lengths are in/out words: in, the capacity of the output; out, the
 * bytes produced. A state of the other kind gives -66, a missing pointer
 * -65, a failure of the library -1 (with a debug line), no memory -999. */
#ifndef VLM_TILE_CODECS_H
#define VLM_TILE_CODECS_H

#include "vlm_error.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- zlib ---- */

typedef struct VLS_ZSTREAM VLS_ZSTREAM; /* a deflate or an inflate state */

VL_ERROR_CODE VLS_deflate_init(VLS_ZSTREAM **state);
/* Compresses the whole input into one complete zlib stream. */
VL_ERROR_CODE VLS_deflate(VLS_ZSTREAM *state, void *output, int32_t *output_length,
                          const void *input, int32_t input_length);
/* Ends and frees the state, also when zlib reports an error (-1). */
VL_ERROR_CODE VLS_deflate_end(VLS_ZSTREAM *state);

VL_ERROR_CODE VLS_inflate_init(VLS_ZSTREAM **state);
/* Expands one complete zlib stream; -1 unless it ends within the output. */
VL_ERROR_CODE VLS_inflate(VLS_ZSTREAM *state, void *output, int32_t *output_length,
                          const void *input, int32_t input_length);
VL_ERROR_CODE VLS_inflate_end(VLS_ZSTREAM *state);

/* One-shot forms without a state. 0 or -1. */
VL_ERROR_CODE VLS_compress_lz77(void *output, int32_t *output_length, const void *input,
                                int32_t input_length);
VL_ERROR_CODE VLS_uncompress_lz77(void *output, int32_t *output_length, const void *input,
                                  int32_t input_length);

/* ---- JPEG: one greyscale component of 8-bit samples ---- */

typedef struct VLS_JPEG_STATE VLS_JPEG_STATE;

VL_ERROR_CODE VLS_jpeg_compress_init(VLS_JPEG_STATE **state);
VL_ERROR_CODE VLS_jpeg_decompress_init(VLS_JPEG_STATE **state);
VL_ERROR_CODE VLS_jpeg_compress_end(VLS_JPEG_STATE *state);
VL_ERROR_CODE VLS_jpeg_decompress_end(VLS_JPEG_STATE *state);
/* width x height samples, rows of `width` bytes; quality 1-100, or 0 for
 * the library default (-66 outside 0-100). `pixel_length` is not used. */
VL_ERROR_CODE VLS_jpeg_compress(VLS_JPEG_STATE *state, void *output, int32_t *output_length,
                                const void *pixels, int32_t pixel_length, int32_t width,
                                int32_t height, int32_t quality);
/* Decodes into rows of the image's width; produces width x height bytes.
 * A damaged stream, or an image larger than the output, gives -1. */
VL_ERROR_CODE VLS_jpeg_decompress(VLS_JPEG_STATE *state, void *output, int32_t *output_length,
                                  const void *input, int32_t input_length);

/* ---- JPEG 2000: raw codestreams of one component, 8 or 16 bits ---- */

/* Pixel type codes of the samples (code >> 3 is the bit count). */
#define VLS_JP2_UINT8  64
#define VLS_JP2_INT8   65
#define VLS_JP2_UINT16 128
#define VLS_JP2_INT16  129

typedef struct VLS_JP2_STATE VLS_JP2_STATE;

VL_ERROR_CODE VLS_jp2_compress_init(VLS_JP2_STATE **state);
VL_ERROR_CODE VLS_jp2_decompress_init(VLS_JP2_STATE **state);
VL_ERROR_CODE VLS_jp2_compress_end(VLS_JP2_STATE *state);
VL_ERROR_CODE VLS_jp2_decompress_end(VLS_JP2_STATE *state);
/* Samples in host byte order, rows of width samples. Quality 0 is lossless
 * (reversible 5/3 wavelet); 1 to 255 rises from the smallest to the best
 * lossy codestream over twelve quality layers; -1 to -16000 asks for a
 * codestream of -quality thousandths of a bit per pixel. -66 for another
 * quality; -1 for a pixel type other than the four above, or when the
 * codestream does not fit the output. `pixel_length` is not used. */
VL_ERROR_CODE VLS_jp2_compress(VLS_JP2_STATE *state, void *output, int32_t *output_length,
                               const void *pixels, int32_t pixel_length, int32_t width,
                               int32_t height, int32_t pixel_type, int32_t quality);
/* Decodes the first component into rows of the image's width; produces
 * width x height x (bits / 8) bytes. -1 for a damaged stream, a depth
 * other than 8 or 16 bits, an image larger than the output, or a header
 * that names more than 4096 tiles x components (checked before the
 * decoder builds them). */
VL_ERROR_CODE VLS_jp2_decompress(VLS_JP2_STATE *state, void *output, int32_t *output_length,
                                 const void *input, int32_t input_length);
/* The pixel type code of the image that the state decoded last (0 before). */
int32_t VLS_jp2_decoded_pixel_type(const VLS_JP2_STATE *state);

#ifdef __cplusplus
}
#endif

#endif
