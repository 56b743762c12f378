/* Tile queries of a stream: the constraint, the query over the DBMS
 * stream's tile fetch and the tile buffers sent to the client. */
#ifndef WORKER_STREAMS_RASTER_TILES_H
#define WORKER_STREAMS_RASTER_TILES_H

#include <stdint.h>

#include "streams/server_stream.h"
#include "vlm_channel.h"
#include "vlm_raster_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Takes the constraint, frees it and answers 0: a constraint alone
 * selects nothing. */
VL_ERROR_CODE set_raster_constraint(Server_Stream *stream, VL_RASCONSTRAINT *constraint);
/* Starts the tile query of the raster `stream->raster_tile_request` under
 * the constraint, whose tiles are numbered from the column and row
 * offsets and are at most `largest_tile` bytes stored. The constraint is
 * taken (freed on failure) unless it is null (-65). 0; the DBMS stream's
 * failure (its error kept on the stream); the pool's status. */
VL_ERROR_CODE query_raster_tile(Server_Stream *stream, VL_RASCONSTRAINT *constraint,
                                int32_t column_offset, int32_t row_offset, int32_t largest_tile);
/* Sends the tile buffer (filling it first when it is empty), then fills
 * the next one; the buffer goes back to the pool after the last. Without
 * an open tile query one empty last buffer carries -113. The status of
 * the send or of the fill (-4 after the last tile). */
VL_ERROR_CODE next_raster_buffer(CHANLSYS *channel, Server_Stream *stream);

#ifdef __cplusplus
}
#endif

#endif
