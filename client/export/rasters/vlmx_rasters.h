/* Raster values of export records as a file holds them: the raster block
 * (raster id and description, the tile grid of every stored level, the
 * bands with their colour maps, then every tile of every level) read into
 * a raster attribute, either to gather its tile statistics or to hand its
 * tiles to the raster loader through the raster data callback. */
#ifndef VLM_EXPORT_VLMX_RASTERS_H
#define VLM_EXPORT_VLMX_RASTERS_H

#include "export/handle/vlmx_handle.h"
#include "vlm_export_rasters.h"
#include "vlm_xdrbuf.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the handle keeps of the raster being read. */
typedef struct VLMX_RASTER_STATE {
  VL_RASTERATTR *rasterattr; /* owned: the raster value of the handle's records */
  int32_t level_capacity;
  int32_t *tiles_across; /* owned block: level_capacity each, then tiles_down */
  int32_t *tiles_down;
  int32_t max_level;
  VLS_RASATTRSTATS stats;
  int32_t tile_callback_mode; /* hand the tiles to the raster loader */
  /* The tile cursor of the raster data callback. */
  VL_RASTERATTR *attr; /* borrowed */
  int32_t started;
  int32_t level;
  int32_t per_band;
  int32_t total;
  int32_t next;
  int32_t pixels;
  int32_t tile_bytes;
  int32_t row_tiles;
  unsigned char *row_buffer; /* owned */
  VL_RASTILEINFO *tiles;     /* owned, row_tiles records */
} VLMX_RASTER_STATE;

/* The band and tile codecs, by the stream's direction. Decoding a band
 * clears what it owns; decoding a tile takes at most tile->data_length
 * bytes into tile->pixel_data and fails on a longer tile. */
bool_t VLXVOL_xdr_RASTERBAND(XDRBUF *stream, VL_RASBANDINFO *band);
bool_t VLXVOL_xdr_RASTERTILE(XDRBUF *stream, VL_RASTILEINFO *tile);

/* What writing the raster block of `attr` needs before its first byte: a
 * valid attribute with bands (its status, or -65) and the handle's raster
 * query stream (-65). */
VL_ERROR_CODE VLS_vlmxfile_check_rasterattr(const VL_VLMXINFO *handle, const VL_RASTERATTR *attr);
/* Writes the raster block of `attr`: its header and bands, then the tiles
 * of level 0 from the handle's raster query stream and, in 9.0.0 files
 * and later, those of each higher level from tile queries on the
 * handle's own stream. -1 on a stream that does not encode or an item
 * that cannot be written; -65 without a raster query stream; -13; the
 * statuses of the raster attribute, the queries and the tile reads. */
VL_ERROR_CODE VLS_vlmxfile_XDR_write_rasterattr(VL_VLMXINFO *handle, VL_RASTERATTR *attr);
/* The tiles of one level from `source`, whose tile query is open: one tile
 * block per position of the level's grid (bands, rows, columns), an empty
 * one for each position the query left out. */
VL_ERROR_CODE VLS_vlmxfile_XDR_write_level_tiles(VL_VLMXINFO *handle, VL_RASTERATTR *attr,
                                                 VL_STREAM *source, int32_t level,
                                                 int32_t tiles_across, int32_t tiles_down);
/* The encoding halves of the band and tile codecs. */
bool_t VLS_vlmxfile_encode_rasterband(XDRBUF *stream, const VL_RASBANDINFO *band);
bool_t VLS_vlmxfile_encode_rastertile(XDRBUF *stream, const VL_RASTILEINFO *tile);

/* Reads a raster block into `attr` (its band list grown as needed). -1 on
 * a stream that does not decode or an item that cannot be read; -156 for
 * counts or lengths beyond what a raster holds; -13. In callback mode the
 * tiles stay in the file for the raster data callback. */
VL_ERROR_CODE VLS_vlmxfile_XDR_read_rasterattr(VL_VLMXINFO *handle, VL_RASTERATTR *attr);
/* The tile cursor of the raster just read, and the next row of its tiles:
 * a count of 0 after the last level. */
VL_ERROR_CODE VLS_vlmxfile_XDR_init_rasterattr_callback(VL_VLMXINFO *handle, VL_RASTERATTR *attr,
                                                        int32_t tiles_across, int32_t tiles_down);
VL_ERROR_CODE VLS_vlmxfile_XDR_read_raster_tile(VL_VLMXINFO *handle, VL_RASTILEINFO **tiles,
                                                int32_t *count);
/* The raster data callback of a tile-mode raster loaded from a file; the
 * user data is the export-file handle. -65 a null output. */
int32_t VLS_RasterDataCallBack_func(void *handle, void **tiles, int32_t *count, void **unused,
                                    int32_t *unused_length);
/* The handle's raster value buffer, a read-mode raster attribute made on
 * first use. -13. */
VL_ERROR_CODE VLS_vlmxfile_raster_buffer(VL_VLMXINFO *handle, VL_RASTERATTR **attr);
/* Switches the callback mode of the handle's raster reads. */
VL_ERROR_CODE VLS_vlmxfile_set_tile_callback_mode(VL_VLMXINFO *handle, int32_t on);
void VLS_vlmxfile_free_raster_state(VL_VLMXINFO *handle);

#ifdef __cplusplus
}
#endif

#endif
