/* Raster tiles of a fetched row: the row's raster attribute, a query of
 * tiles chosen by a raster constraint, and the tiles read one per call in
 * the constraint's interleave with empty tiles for the positions the
 * worker did not send. Each VL_x calls VL_x_API. */
#ifndef VLM_RASTER_TILE_API_H
#define VLM_RASTER_TILE_API_H

#include "vlm_error.h"
#include "vlm_raster_records.h"
#include "vlm_raster_tile.h"
#include "vlm_stream.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The raster of column `column` (from 1) of the current row into a
 * read-mode attribute. The column check's failure (-1004 for NULL). */
VL_ERROR_CODE VL_stream_get_raster(VL_STREAM *stream, int16_t column, VL_RASTERATTR *raster);
VL_ERROR_CODE VL_stream_get_raster_API(VL_STREAM *stream, int16_t column, VL_RASTERATTR *raster);
/* Request 149: the tiles of the current row's raster that `constraint`
 * chooses (NULL: every band at level 0, interleave 2). The caller's band
 * numbers are sent sorted and stay as they are. 0; -113 no current row;
 * -1004; -233; -229; -305 a band number the raster lacks; -66 more bands
 * than the raster has or an interleave other than 0 and 2; -296 bands
 * that differ; -58 a tile envelope outside the tiles of the query; -10;
 * -13; the worker's status. */
VL_ERROR_CODE VL_stream_query_raster_tile(VL_STREAM *stream, const VL_RASCONSTRAINT *constraint);
VL_ERROR_CODE VL_stream_query_raster_tile_API(VL_STREAM *stream,
                                              const VL_RASCONSTRAINT *constraint);
/* The next tile of the query, decoded, at its position; a position the
 * worker did not send gives a tile of data length 0. With no pixel buffer
 * in `tile` the stream's own is lent until the next read. 0; -4 after the
 * last tile; -65; -113; -107 not a query; -1 a tile larger than the
 * query's tiles; -3002; -10; the tile buffer's status. */
VL_ERROR_CODE VL_stream_get_raster_tile(VL_STREAM *stream, VL_RASTILEINFO *tile);
VL_ERROR_CODE VL_stream_get_raster_tile_API(VL_STREAM *stream, VL_RASTILEINFO *tile);
/* Does nothing: -1. */
VL_ERROR_CODE VL_stream_set_raster_constraint(VL_STREAM *stream,
                                              const VL_RASCONSTRAINT *constraint);
VL_ERROR_CODE VL_stream_set_raster_constraint_API(VL_STREAM *stream,
                                                  const VL_RASCONSTRAINT *constraint);

/* The next tile as the worker sent it, still in its stored form; no
 * positions are tracked. For the export-file writer. 0; -4; as above. */
VL_ERROR_CODE VLS_stream_get_raster_tile(VL_STREAM *stream, VL_RASTILEINFO *tile);

/* Advances the query's expected position in its interleave; the expected
 * band becomes -1 after the last position. */
void VLS_tile_cursor_next(Tile_Query_State *query);

#ifdef __cplusplus
}
#endif

#endif
