/* Tile queries of a stream: the constraint, the query and the next tile
 * buffer. The tile query is not built yet: it answers -83. */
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
/* On success the stream keeps the constraint. */
VL_ERROR_CODE query_raster_tile(Server_Stream *stream, VL_RASCONSTRAINT *constraint, int32_t first,
                                int32_t second, int32_t third);
/* Writes the whole reply, its status included. */
VL_ERROR_CODE next_raster_buffer(CHANLSYS *channel, Server_Stream *stream);

#ifdef __cplusplus
}
#endif

#endif
