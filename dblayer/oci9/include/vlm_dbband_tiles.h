/* The stored tiles of a band read back: one level, a range of tiles, in
 * row then column order. */
#ifndef VLM_DBBAND_TILES_H
#define VLM_DBBAND_TILES_H

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_error.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called per stored tile with its stored pixel block (without the length
 * head the block table keeps); a non-zero answer ends the read and is
 * returned. */
typedef int32_t (*DB_TILE_VISITOR)(void *context, int32_t row, int32_t column,
                                   const unsigned char *block, int32_t length);

/* Visits the band's tiles of `level` inside range {first column, first
 * row, last column, last row} (inclusive). Blocks longer than max_length
 * give -1. 0; -65 a null argument; -66 a max_length below 1; -12; -51
 * (recorded). */
VL_ERROR_CODE DB_rasterband_read_tiles(DB_INSTANCE *instance, const VL_RASBANDINFO *band,
                                       int32_t level, const int64_t *range, int32_t max_length,
                                       DB_TILE_VISITOR visit, void *context);

#ifdef __cplusplus
}
#endif

#endif
