/* The worker's streams: one Server_Stream per client stream, on the
 * connection's `streams` list. Only what the handlers of connection
 * requests use is here yet: the stream id, its connection, its last error,
 * and what sizes the row-id ranges of an insert stream. */
#ifndef WORKER_STREAMS_SERVER_STREAM_H
#define WORKER_STREAMS_SERVER_STREAM_H

#include <stdint.h>

#include "vlm_error.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;

/* Operation kinds of a stream. */
#define SV_STREAM_OPERATION_INSERT 1

/* Plug-in modes of a stream (ssa_mode). */
#define SV_SSA_MODE_NONE  0
#define SV_SSA_MODE_FETCH 1 /* the plug-in produces the rows */
#define SV_SSA_MODE_WRITE 2 /* rows written go to the plug-in */

typedef struct Server_Stream {
  int32_t stream_id;
  struct Server_Connection *connection;
  VL_ERROR error;
  /* Row-id ranges of an insert stream (see stream_id_ranges.h). */
  int32_t registration_id;     /* the copied registration's id */
  int32_t operation_kind;      /* SV_STREAM_OPERATION_* */
  int32_t buffered;            /* writes are buffered */
  uint32_t most_ids;           /* largest range asked for; 0 not settled */
  uint32_t least_ids;          /* first range of a buffered stream; 0 not settled */
  uint32_t id_range_size;      /* size of the last range asked for; 0 none yet */
  int32_t raster_tile_request; /* the tile request value of the last tile query */
  int16_t ssa_mode;            /* SV_SSA_MODE_* */
  struct Server_Stream *next;
} Server_Stream;

/* Clears the stream's error record and its connection's. */
void stream_clear_error(Server_Stream *stream);
/* The connection's stream of that id: 0, or -107 with *stream null. */
VL_ERROR_CODE get_stream_handle(int32_t stream_id, struct Server_Connection *conn,
                                Server_Stream **stream);

#ifdef __cplusplus
}
#endif

#endif
