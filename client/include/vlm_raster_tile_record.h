/* The raster tile record's life cycle and accessors. Every call but the
 * free answers -5 while the process holds no connection and -261 for a
 * null or untagged record; a refused call changes nothing. The record
 * never owns its pixel block. */
#ifndef VLM_RASTER_TILE_RECORD_H
#define VLM_RASTER_TILE_RECORD_H

#include "vlm_error.h"
#include "vlm_raster_tile.h"

#ifdef __cplusplus
extern "C" {
#endif

/* -65 a null out-parameter (tested before -5); -13 no memory. */
VL_ERROR_CODE VL_rastileinfo_create(VL_RASTILEINFO **tile);
VL_ERROR_CODE VL_rastileinfo_create_API(VL_RASTILEINFO **tile);
/* Writes "eIt" over the tag; NULL does nothing. */
void VL_rastileinfo_free(VL_RASTILEINFO *tile);
void VL_rastileinfo_free_API(VL_RASTILEINFO *tile);
/* Getters: -65 a null out-parameter. Setters: -66 a band id or level
 * below 0, a row or column below 1, a length below 1; -65 a null block
 * (tested first). The block is not copied. */
VL_ERROR_CODE VL_rastileinfo_get_band_id(const VL_RASTILEINFO *tile, int32_t *band_id);
VL_ERROR_CODE VL_rastileinfo_get_band_id_API(const VL_RASTILEINFO *tile, int32_t *band_id);
VL_ERROR_CODE VL_rastileinfo_set_band_id(VL_RASTILEINFO *tile, int32_t band_id);
VL_ERROR_CODE VL_rastileinfo_set_band_id_API(VL_RASTILEINFO *tile, int32_t band_id);
VL_ERROR_CODE VL_rastileinfo_get_rowcol(const VL_RASTILEINFO *tile, int32_t *row, int32_t *column);
VL_ERROR_CODE VL_rastileinfo_get_rowcol_API(const VL_RASTILEINFO *tile, int32_t *row,
                                            int32_t *column);
VL_ERROR_CODE VL_rastileinfo_set_rowcol(VL_RASTILEINFO *tile, int32_t row, int32_t column);
VL_ERROR_CODE VL_rastileinfo_set_rowcol_API(VL_RASTILEINFO *tile, int32_t row, int32_t column);
VL_ERROR_CODE VL_rastileinfo_get_level(const VL_RASTILEINFO *tile, int32_t *level);
VL_ERROR_CODE VL_rastileinfo_get_level_API(const VL_RASTILEINFO *tile, int32_t *level);
VL_ERROR_CODE VL_rastileinfo_set_level(VL_RASTILEINFO *tile, int32_t level);
VL_ERROR_CODE VL_rastileinfo_set_level_API(VL_RASTILEINFO *tile, int32_t level);
/* No block (NULL) while the length is 0. */
VL_ERROR_CODE VL_rastileinfo_get_pixel_data(const VL_RASTILEINFO *tile, void **pixels,
                                            int32_t *length);
VL_ERROR_CODE VL_rastileinfo_get_pixel_data_API(const VL_RASTILEINFO *tile, void **pixels,
                                                int32_t *length);
VL_ERROR_CODE VL_rastileinfo_set_pixel_data(VL_RASTILEINFO *tile, void *pixels, int32_t length);
VL_ERROR_CODE VL_rastileinfo_set_pixel_data_API(VL_RASTILEINFO *tile, void *pixels, int32_t length);

/* Writes the tag "TiE" into a record the caller allocated. 0. */
VL_ERROR_CODE VLS_initialize_rastileinfo(VL_RASTILEINFO *tile);
/* 0 for a record tagged "TiE", else -261. */
VL_ERROR_CODE VLS_rastertile_info_ok(const VL_RASTILEINFO *tile);

#ifdef __cplusplus
}
#endif

#endif
