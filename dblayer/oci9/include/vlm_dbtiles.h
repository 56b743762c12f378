/* Raster tiles written through a stream whose table has a raster column:
 * tile inserts into the column's block table, tiles parked before they are
 * replaced, and the raster id of the row being loaded or updated. */
#ifndef VLM_DBTILES_H
#define VLM_DBTILES_H

#include <stdint.h>

#include "vlm_dbstream.h"
#include "vlm_error.h"
#include "vlm_reginfo.h"
#include "vlm_row.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of tile data written outside a user transaction between commits. */
#define DB_TILE_COMMIT_BYTES 0x400000

/* Inserts one tile. buffer holds 4 free bytes followed by length bytes of
 * tile data; the length goes into the free bytes, lowest byte first, and
 * the whole length + 4 bytes are stored. Outside a user transaction the
 * connection commits once DB_TILE_COMMIT_BYTES have been written since the
 * last commit; inside one the commit rule counts every tile. 0; -66 for a
 * negative length or a stream without a prepared tile insert; -51 (the
 * statement released, the error recorded on the stream); the commit's
 * status. */
VL_ERROR_CODE DB_execute_insert_tile(DB_STREAM *stream, int32_t rasterband_id, int32_t row_nbr,
                                     int32_t col_nbr, int32_t rrd_factor, unsigned char *buffer,
                                     int32_t length);
/* Parks the tile with this key under its negated band id, so that a new
 * tile with the same key can be inserted. 0; -51 as above. */
VL_ERROR_CODE DB_stream_save_conflict_tile(DB_STREAM *stream, int32_t rasterband_id,
                                           int32_t rrd_factor, int32_t row_nbr, int32_t col_nbr);

typedef struct StateFilter StateFilter;

/* The raster id of the row the stream loads or updates, 0 until found.
 * Plain tables: a column named like the stream's raster column answers
 * without a query (with by_row_id the int32 value of the row's last column,
 * else the stream's current raster id); otherwise the raster column of the
 * rows the update's condition selects, bound with the stream's parameters
 * (and, with by_row_id, ":a<column count>" to the row's last value); the
 * selection must be unique unless a column is named. A versioned table
 * (registration flag 0x8) is read in the filter's state; in row mode the
 * row's last value names the row, an ordered update takes the next row.
 * 0; -235 no row; -83 more than one row ("selection not unique"); -66;
 * -12; -51 (the query released, the error recorded). */
VL_ERROR_CODE DB_stream_query_raster_id(DB_STREAM *stream, const VL_REGINFO *registration,
                                        StateFilter *filter, const char *column,
                                        const Row_Pointers *row, int32_t by_row_id,
                                        int32_t *raster_id);

#ifdef __cplusplus
}
#endif

#endif
