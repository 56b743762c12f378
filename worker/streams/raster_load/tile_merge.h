/* A tile loaded over a stored one where a new image overlaps a raster:
 * pixel bytes, optionally followed by a validity mask of one bit per
 * pixel (most significant bit first). */
#ifndef WORKER_STREAMS_RASTER_LOAD_TILE_MERGE_H
#define WORKER_STREAMS_RASTER_LOAD_TILE_MERGE_H

#include <stdint.h>

#include "vlm_errlog.h"
#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The mosaic mode that keeps the stored pixels only where the new tile
 * is valid. */
#define SV_MOSAIC_CLIP 2

/* Copies pixel `index` of `from` into `to`: whole-byte depths by bytes,
 * depths below 8 by bits. 0; -1 (logged) for a depth above 7 that is not
 * whole bytes. */
VL_ERROR_CODE S_copy_pixel(const uint8_t *from, uint8_t *to, int32_t index, int32_t depth,
                           VLS_ERROR_LOG *log);

/* Merges the stored tile into the incoming one, in place. `incoming`
 * holds room for pixel and mask bytes; `*incoming_length` becomes the
 * result's length. Clip mode: the stored pixels where the incoming mask
 * is set, 0 bytes when none is left. Other modes: incoming pixels over
 * stored ones, the mask dropped when every pixel is valid. 0; -1 for an
 * incoming tile without mask in clip mode (nothing changes), a length
 * that is neither pixel nor pixel and mask bytes, or an unsupported
 * depth. */
VL_ERROR_CODE S_merge_tile(int32_t mode, int32_t depth, int32_t tile_width, int32_t tile_height,
                           const uint8_t *stored, int32_t stored_length, uint8_t *incoming,
                           int32_t *incoming_length, VLS_ERROR_LOG *log);

#ifdef __cplusplus
}
#endif

#endif
