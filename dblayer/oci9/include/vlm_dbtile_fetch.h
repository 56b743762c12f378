/* Tiles of a stream's raster column read under its raster constraint, and
 * one stored tile read by its key. */
#ifndef VLM_DBTILE_FETCH_H
#define VLM_DBTILE_FETCH_H

#include <stdint.h>

#include "vlm_dbstream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One tile as stored; data points into the stream's tile buffer and is
 * valid until the next fetch. */
typedef struct DB_FETCHED_TILE {
  int32_t rasterband_id;
  int32_t band_types;
  int32_t row;    /* tile row less the constraint's row offset */
  int32_t column; /* tile column less the constraint's column offset */
  int32_t level;  /* rrd_factor */
  const unsigned char *data;
  int32_t length;
  int32_t pixels; /* block_width * block_height */
} DB_FETCHED_TILE;

/* Prepares the tile query of the stream's raster constraint. -226 without
 * a raster column; -294 when the raster buffer cannot hold the largest
 * tile; -12; -51. */
VL_ERROR_CODE DB_stream_init_raster_query(DB_STREAM *stream);
/* The next tile of the raster; a new raster id restarts the query. 0;
 * -4 after the last tile; -42; -51. */
VL_ERROR_CODE DB_stream_fetch_tile(DB_STREAM *stream, int32_t raster_id, DB_FETCHED_TILE *tile);
/* One tile's stored data; *length in: the size expected before
 * compression, out: the stored length (0 with null data when there is no
 * such tile). -294; -12; -51. */
VL_ERROR_CODE DB_stream_fetch_pixel_data(DB_STREAM *stream, int32_t rasterband_id, int32_t level,
                                         int32_t row, int32_t column, const unsigned char **data,
                                         int32_t *length);

#ifdef __cplusplus
}
#endif

#endif
