/* Raster services of export files: the tile statistics of one raster
 * cell, the statistics of a raster column gathered over a file, the band
 * list of a raster attribute read from a file, its description derived
 * from its band records, and its size in tiles at a pyramid level. None
 * tests for a connection. */
#ifndef VLM_EXPORT_RASTERS_H
#define VLM_EXPORT_RASTERS_H

#include "vlm_error.h"
#include "vlm_raster_records.h"
#include "vlm_raster_tile.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Tiles of one raster cell. */
typedef struct VLS_RASATTRSTATS {
  int32_t rascol_id;
  int32_t raster_id;
  int32_t num_bands;
  int32_t tile_width;
  int32_t tile_height;
  int32_t bits_per_pixel;
  int32_t num_tiles;
  double tile_bytes_total;
  uint32_t tile_bytes_max;
  uint32_t tile_bytes_min;
  double tile_bytes_mean;
} VLS_RASATTRSTATS;

/* Sum, maximum, minimum and mean of one quantity over a column's cells. */
typedef struct VLS_RASCOLSTATS_FIGURE {
  int32_t sum;
  int32_t max;
  int32_t min;
  double mean;
} VLS_RASCOLSTATS_FIGURE;

/* A raster column's cells. */
typedef struct VLS_RASCOLSTATS {
  int32_t rascol_id;
  int32_t num_rasters;
  int32_t num_null_rasters;
  int32_t max_raster_id;
  int32_t min_raster_id;
  VLS_RASCOLSTATS_FIGURE bands;
  VLS_RASCOLSTATS_FIGURE image_width;
  VLS_RASCOLSTATS_FIGURE image_height;
  VLS_RASCOLSTATS_FIGURE tiles_per_band; /* sum: the tiles of every cell */
  VLS_RASCOLSTATS_FIGURE bits_per_pixel;
  VLS_RASCOLSTATS_FIGURE tile_width;
  VLS_RASCOLSTATS_FIGURE tile_height;
  double tile_bytes_total;
  uint32_t tile_bytes_max;
  uint32_t tile_bytes_min;
  double tile_bytes_mean;
  VL_ENVELOPE extent;
} VLS_RASCOLSTATS;

/* -65 null stats; -297 an untagged attribute. */
VL_ERROR_CODE VLS_rasattrstats_init(VLS_RASATTRSTATS *stats, const VL_RASTERATTR *attr);
/* -65 null; -227 column, -229 raster, -246 band count below 1. */
VL_ERROR_CODE VLS_rasattrstats_ok(const VLS_RASATTRSTATS *stats);
VL_ERROR_CODE VLS_rasattrstats_update_tileinfo(VLS_RASATTRSTATS *stats, const VL_RASTILEINFO *tile);
VL_ERROR_CODE VLS_rasattrstats_calculate(VLS_RASATTRSTATS *stats);

/* -65 null stats; -244 an untagged column record. */
VL_ERROR_CODE VLS_rascolstats_init(VLS_RASCOLSTATS *stats, const VL_RASCOLINFO *rascolinfo);
/* -65 null; -227 a column number below 1. */
VL_ERROR_CODE VLS_rascolstats_ok(const VLS_RASCOLSTATS *stats);
/* indicator 1: a NULL cell, `attr` not read. `tile_stats` counts when it
 * is valid and of the same column. */
VL_ERROR_CODE VLS_rascolstats_update_rasterattr(VLS_RASCOLSTATS *stats, const VL_RASTERATTR *attr,
                                                const VLS_RASATTRSTATS *tile_stats,
                                                int32_t indicator);
VL_ERROR_CODE VLS_rascolstats_calculate(VLS_RASCOLSTATS *stats);

/* A zeroed band list of `count` new band records that
 * VL_rasterband_free_info_list frees; a count below 1 gives 0 and leaves
 * *list. -65 null list; -13 no memory. */
VL_ERROR_CODE VLS_rasterband_alloc(int32_t count, VL_RASBANDINFO ***list);
/* The attribute's sizes, extent, origins, pixel type, compression and
 * pyramid settings from its band records (-296 when they disagree). With
 * keep_block_origin 0 a band's block origin that is not its upper-left
 * corner becomes its tile origin. */
VL_ERROR_CODE VLS_rasterattr_set_info_from_rasterbands(VL_RASTERATTR *attr,
                                                       int32_t keep_block_origin);
/* Tile columns and rows at a pyramid level (-65 null outputs, -66 a level
 * below 0); leaves the attribute holding its raster record, pixel type,
 * pyramid settings and compression. */
VL_ERROR_CODE VLS_rasterattr_get_image_size_in_tile_by_level(VL_RASTERATTR *attr, int32_t *tiles_x,
                                                             int32_t *tiles_y, int32_t level);

#ifdef __cplusplus
}
#endif

#endif
