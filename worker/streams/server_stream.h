/* The worker's streams: one Server_Stream per client stream, on the
 * connection's `streams` list. Only what the handlers of connection
 * requests use is here yet: the stream id, its connection, its last error,
 * and what sizes the row-id ranges of an insert stream. */
#ifndef WORKER_STREAMS_SERVER_STREAM_H
#define WORKER_STREAMS_SERVER_STREAM_H

#include <stdint.h>

#include "plugins/plugin_loader.h"
#include "vlm_error.h"
#include "vlm_filter.h"
#include "vlm_layerinfo.h"
#include "vlm_row.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;
struct DB_STREAM;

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
  /* What a query or write set-up leaves on the stream. */
  struct DB_STREAM *dbms_stream;
  Row_Pointers row;             /* columns, parameters, row values and indicators */
  void **param_pointers;        /* each parameter's value, as the DBMS stream binds it */
  VL_LAYERINFO **column_layers; /* per column: the active layer of a shape column, or null */
  int16_t num_filters;          /* spatial constraints */
  VL_FILTER *filters;
  int32_t calc_masks;
  int32_t registration_flags; /* of the registration copied for an insert */
  char rowid_column[32];
  int32_t active_operation; /* 1 once a query or write request set the stream up */
  int32_t logfile_id;       /* the two values of SetLogFile */
  int32_t logfile_only;
  int32_t state_id;
  int32_t difference_id;
  int32_t difference_type;
  SV_PLUGIN plugin;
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
