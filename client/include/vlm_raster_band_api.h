/* The raster band record (VL_RASBANDINFO, vlm_raster_records.h): life
 * cycle, scalar accessors and the tile origin. Each VL_x calls VL_x_API.
 * Every operation but create's null test and free gives -5 while the
 * process has no connection, then -243 for a null or untagged record,
 * then -65 for a null output or text. A failing setter changes nothing. */
#ifndef VLM_RASTER_BAND_API_H
#define VLM_RASTER_BAND_API_H

#include "vlm_error.h"
#include "vlm_raster_records.h"

#include <stdint.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of band_flags beside those of vlm_raster_records.h. */
#define VL_RASBAND_SKIP_LEVEL_ONE  0x4000
#define VL_RASBAND_MAX_LEVEL_SHIFT 16

/* Which time VL_rasbandinfo_get_time gives. */
#define VL_RASBAND_CREATION_TIME      1
#define VL_RASBAND_LAST_MODIFIED_TIME 2

/* 0 for a live record ("BnD"), else -243. */
VL_ERROR_CODE VLS_rasterband_info_ok(const VL_RASBANDINFO *band);

/* A zeroed record with its tag and an empty extent (minimum 2^63, maximum
 * 0). -65 a null output (before the connection test); -13 no memory. */
VL_ERROR_CODE VL_rasbandinfo_create(VL_RASBANDINFO **band);
VL_ERROR_CODE VL_rasbandinfo_create_API(VL_RASBANDINFO **band);
/* Writes "dNb" over the tag and frees a live record with its statistics,
 * colour map, transform list and metadata; anything else (NULL, a record
 * without the live tag) is left alone. */
void VL_rasbandinfo_free(VL_RASBANDINFO *band);
void VL_rasbandinfo_free_API(VL_RASBANDINFO *band);
/* Copies every field of the source, its connection and update mask
 * included; the target ends with no attachments (it fetches them again
 * through the connection) and releases those it held. */
VL_ERROR_CODE VL_rasbandinfo_duplicate(const VL_RASBANDINFO *src_band, VL_RASBANDINFO *tgt_band);
VL_ERROR_CODE VL_rasbandinfo_duplicate_API(const VL_RASBANDINFO *src_band,
                                           VL_RASBANDINFO *tgt_band);

VL_ERROR_CODE VL_rasbandinfo_get_id(const VL_RASBANDINFO *band, int32_t *band_id);
VL_ERROR_CODE VL_rasbandinfo_get_id_API(const VL_RASBANDINFO *band, int32_t *band_id);
VL_ERROR_CODE VL_rasbandinfo_get_band_number(const VL_RASBANDINFO *band, int32_t *sequence_nbr);
VL_ERROR_CODE VL_rasbandinfo_get_band_number_API(const VL_RASBANDINFO *band, int32_t *sequence_nbr);
/* -66 below 1. */
VL_ERROR_CODE VL_rasbandinfo_set_band_number(VL_RASBANDINFO *band, int32_t sequence_nbr);
VL_ERROR_CODE VL_rasbandinfo_set_band_number_API(VL_RASBANDINFO *band, int32_t sequence_nbr);
/* Copies the raster id, then -242 when it is 0 (the band is in no raster). */
VL_ERROR_CODE VL_rasbandinfo_get_raster_id(const VL_RASBANDINFO *band, int32_t *raster_id);
VL_ERROR_CODE VL_rasbandinfo_get_raster_id_API(const VL_RASBANDINFO *band, int32_t *raster_id);
VL_ERROR_CODE VL_rasbandinfo_get_rascol_id(const VL_RASBANDINFO *band, int32_t *rascol_id);
VL_ERROR_CODE VL_rasbandinfo_get_rascol_id_API(const VL_RASBANDINFO *band, int32_t *rascol_id);
/* -66 below 1. */
VL_ERROR_CODE VL_rasbandinfo_set_rascol_id(VL_RASBANDINFO *band, int32_t rascol_id);
VL_ERROR_CODE VL_rasbandinfo_set_rascol_id_API(VL_RASBANDINFO *band, int32_t rascol_id);
/* The pixel type code, bits 16-31 of the types word. */
VL_ERROR_CODE VL_rasbandinfo_get_pixel_type(const VL_RASBANDINFO *band, int32_t *pixel_type);
VL_ERROR_CODE VL_rasbandinfo_get_pixel_type_API(const VL_RASBANDINFO *band, int32_t *pixel_type);
/* -66 unless one of the ten pixel types (vlm_pixel_codec.h); the
 * compression bits stay. */
VL_ERROR_CODE VL_rasbandinfo_set_pixel_type(VL_RASBANDINFO *band, int32_t pixel_type);
VL_ERROR_CODE VL_rasbandinfo_set_pixel_type_API(VL_RASBANDINFO *band, int32_t pixel_type);
/* Bits 10-15 of the types word; -316 when they hold more than 3. */
VL_ERROR_CODE VL_rasbandinfo_get_compression_type(const VL_RASBANDINFO *band,
                                                  int32_t *compression_type);
VL_ERROR_CODE VL_rasbandinfo_get_compression_type_API(const VL_RASBANDINFO *band,
                                                      int32_t *compression_type);
/* Any code of six bits (0 to 63; -66 otherwise); the pixel type stays. */
VL_ERROR_CODE VL_rasbandinfo_set_compression_type(VL_RASBANDINFO *band, int32_t compression_type);
VL_ERROR_CODE VL_rasbandinfo_set_compression_type_API(VL_RASBANDINFO *band,
                                                      int32_t compression_type);
VL_ERROR_CODE VL_rasbandinfo_get_tile_size(const VL_RASBANDINFO *band, int32_t *tile_width,
                                           int32_t *tile_height);
VL_ERROR_CODE VL_rasbandinfo_get_tile_size_API(const VL_RASBANDINFO *band, int32_t *tile_width,
                                               int32_t *tile_height);
/* -66 when either is below 1. */
VL_ERROR_CODE VL_rasbandinfo_set_tile_size(VL_RASBANDINFO *band, int32_t tile_width,
                                           int32_t tile_height);
VL_ERROR_CODE VL_rasbandinfo_set_tile_size_API(VL_RASBANDINFO *band, int32_t tile_width,
                                               int32_t tile_height);
VL_ERROR_CODE VL_rasbandinfo_get_band_size(const VL_RASBANDINFO *band, int32_t *band_width,
                                           int32_t *band_height);
VL_ERROR_CODE VL_rasbandinfo_get_band_size_API(const VL_RASBANDINFO *band, int32_t *band_width,
                                               int32_t *band_height);
/* -66 when either is below 1. */
VL_ERROR_CODE VL_rasbandinfo_set_band_size(VL_RASBANDINFO *band, int32_t band_width,
                                           int32_t band_height);
VL_ERROR_CODE VL_rasbandinfo_set_band_size_API(VL_RASBANDINFO *band, int32_t band_width,
                                               int32_t band_height);
/* The positions of the corner pixels; no test of their order. */
VL_ERROR_CODE VL_rasbandinfo_get_extent(const VL_RASBANDINFO *band, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_rasbandinfo_get_extent_API(const VL_RASBANDINFO *band, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_rasbandinfo_set_extent(VL_RASBANDINFO *band, const VL_ENVELOPE *extent);
VL_ERROR_CODE VL_rasbandinfo_set_extent_API(VL_RASBANDINFO *band, const VL_ENVELOPE *extent);
/* The upper-left corner of the tile holding the band's upper-left pixel,
 * on the tile grid aligned on the block origin. -278 an extent whose
 * minimum is above its maximum (a new record's); -66 a tile size below 1
 * or a band size below 1. A band one pixel across or down, or of no
 * width or height, lies at offset 0 on the grid. */
VL_ERROR_CODE VL_rasbandinfo_get_tile_origin(const VL_RASBANDINFO *band, double *x, double *y);
VL_ERROR_CODE VL_rasbandinfo_get_tile_origin_API(const VL_RASBANDINFO *band, double *x, double *y);
/* Local broken-down creation (1) or last modification (2) time; all zero
 * for a time not set. -66 another `which_time`. */
VL_ERROR_CODE VL_rasbandinfo_get_time(const VL_RASBANDINFO *band, int32_t which_time,
                                      struct tm *time);
VL_ERROR_CODE VL_rasbandinfo_get_time_API(const VL_RASBANDINFO *band, int32_t which_time,
                                          struct tm *time);
/* The maximum pyramid level (upper half of the flags) and 1 or 0 for the
 * skipped first level. */
VL_ERROR_CODE VL_rasbandinfo_get_max_level(const VL_RASBANDINFO *band, int32_t *max_level,
                                           int32_t *skip_level1);
VL_ERROR_CODE VL_rasbandinfo_get_max_level_API(const VL_RASBANDINFO *band, int32_t *max_level,
                                               int32_t *skip_level1);
/* -66 a level outside 0 to 65535; the other flag bits stay. */
VL_ERROR_CODE VL_rasbandinfo_set_max_level(VL_RASBANDINFO *band, int32_t max_level,
                                           int32_t skip_level1);
VL_ERROR_CODE VL_rasbandinfo_set_max_level_API(VL_RASBANDINFO *band, int32_t max_level,
                                               int32_t skip_level1);
/* band_name holds 64 bytes. */
VL_ERROR_CODE VL_rasbandinfo_get_band_name(const VL_RASBANDINFO *band, char *band_name);
VL_ERROR_CODE VL_rasbandinfo_get_band_name_API(const VL_RASBANDINFO *band, char *band_name);
/* -66 an empty name or one longer than 63 characters. */
VL_ERROR_CODE VL_rasbandinfo_set_band_name(VL_RASBANDINFO *band, const char *band_name);
VL_ERROR_CODE VL_rasbandinfo_set_band_name_API(VL_RASBANDINFO *band, const char *band_name);

/* Without the connection test, for the other raster code. */
VL_ERROR_CODE VLS_rasbandinfo_get_tile_origin(const VL_RASBANDINFO *band, double *x, double *y);
VL_ERROR_CODE VLS_rasbandinfo_get_block_origin(const VL_RASBANDINFO *band, double *x, double *y);
VL_ERROR_CODE VLS_rasbandinfo_set_block_origin(VL_RASBANDINFO *band, double x, double y);

#ifdef __cplusplus
}
#endif

#endif
