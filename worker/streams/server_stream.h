/* The worker's streams: one Server_Stream per client stream, on the
 * connection's `streams` list in creation order, with the connection's
 * pool of transfer buffers; creation, look-up by id, closing for reuse,
 * freeing and the end of every stream at shutdown. */
#ifndef WORKER_STREAMS_SERVER_STREAM_H
#define WORKER_STREAMS_SERVER_STREAM_H

#include <stdint.h>

#include "plugins/plugin_loader.h"
#include "vlm_error.h"
#include "vlm_filter.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_raster_tile.h"
#include "vlm_reginfo.h"
#include "vlm_row.h"
#include "vlm_row_buffer.h"
#include "vlm_stream.h"
#include "vlm_table_records.h"
#include "vlm_tile_buffer.h"

#ifdef __cplusplus
extern "C" {
#endif

struct Server_Connection;
struct DB_STREAM;
struct StateFilter;

/* Operation kinds of a stream; inserts and row updates can grow the
 * layer's extent. */
#define SV_STREAM_OPERATION_NONE         0
#define SV_STREAM_OPERATION_INSERT       1
#define SV_STREAM_OPERATION_UPDATE_ROW   2
#define SV_STREAM_OPERATION_QUERY        3
#define SV_STREAM_OPERATION_UPDATE_WHERE 4
#define SV_STREAM_OPERATION_DELETE       5 /* a prepared delete */

/* What a write set-up found (write_flags). */
#define SV_WRITE_UNDER_STATE 0x1 /* writes in the primary state of a versioned table */
#define SV_WRITE_STATE_LOCK  0x2 /* the set-up holds the filter-state lock */
#define SV_WRITE_SET_ROW     0x4 /* set up by a set row: parameters on the first execution */

/* States of a pool record. */
#define SV_POOL_IDLE_ROWS  0
#define SV_POOL_IDLE_TILES 1
#define SV_POOL_USED_ROWS  2
#define SV_POOL_USED_TILES 3

/* One pooled transfer buffer of the connection. */
typedef struct SV_POOL_RECORD {
  int32_t state; /* SV_POOL_* */
  SB_Buffer *rows;
  RB_Buffer *tiles;
  VL_RASTILEINFO tile; /* the tile last fetched; a data reference marks one left over */
  struct SV_POOL_RECORD *next;
} SV_POOL_RECORD;

/* Refresh modes of a state selection. */
#define SV_STATE_CHECK_DEFAULT  0 /* taken from DEFAULT, checked at the next lock */
#define SV_STATE_FOLLOW_DEFAULT 1 /* DEFAULT's current state read at the next lock */
#define SV_STATE_FIXED          2 /* set explicitly and kept */

/* The state a stream reads or writes in; also a slot of the state cache. */
typedef struct SV_STATE_SELECTION {
  int32_t active;
  VL_STATEINFO state;    /* its lineage data owned */
  uint32_t lineage_time; /* the lineage's time of last change when read */
  uint32_t confirmed;    /* lineage_time once the record was read after that second (else 0) */
  int32_t lock_held;     /* an automatic state lock of this stream */
  int32_t refresh_mode;  /* SV_STATE_* */
} SV_STATE_SELECTION;

/* Plug-in modes of a stream (ssa_mode). */
#define SV_SSA_MODE_NONE  0
#define SV_SSA_MODE_FETCH 1 /* the plug-in produces the rows */
#define SV_SSA_MODE_WRITE 2 /* rows written go to the plug-in */

typedef struct Server_Stream {
  int32_t stream_id;
  struct Server_Connection *connection;
  VL_ERROR error;
  int32_t error_from_connection; /* the error record was copied from the connection's */
  int64_t search_envelope[4];    /* the filters' combined envelope */
  int32_t no_match;              /* no row can satisfy the filters */
  int16_t filter_mask_count;
  int32_t *filter_masks;
  int32_t *column_flags; /* per column, owned */
  int32_t blob_pending;  /* a large object continues past the last buffer */
  SV_POOL_RECORD *row_buffer;
  SV_POOL_RECORD *tile_buffer;
  int32_t tile_selector;
  VL_LOG open_log;   /* the log file a query opened, -1 none */
  int32_t lock_only; /* the query only locks its rows */
  int32_t query_prepared;
  int32_t executed;
  int32_t difference_kind; /* 0 none, 1-10 */
  SV_STATE_SELECTION primary;
  SV_STATE_SELECTION difference;
  struct StateFilter *state_select; /* owned; made by the query set-up */
  /* Row-id ranges of an insert stream (see stream_id_ranges.h). */
  int32_t registration_id;     /* the copied registration's id */
  int32_t operation_kind;      /* SV_STREAM_OPERATION_* */
  int32_t buffered;            /* writes are buffered */
  uint32_t most_ids;           /* largest range asked for; 0 not settled */
  uint32_t least_ids;          /* first range of a buffered stream; 0 not settled */
  uint32_t id_range_size;      /* size of the last range asked for; 0 none yet */
  int32_t rows_written;        /* rows the current operation wrote */
  int32_t raster_tile_request; /* the tile request value of the last tile query */
  int16_t ssa_mode;            /* SV_SSA_MODE_* */
  int32_t ssa_row_phase;       /* where a query's rows through a plug-in stand (row_fill.h) */
  /* What a query or write set-up leaves on the stream. */
  struct DB_STREAM *dbms_stream;
  Row_Pointers row;             /* columns, parameters, row values and indicators */
  void **param_pointers;        /* each parameter's value, as the DBMS stream binds it */
  VL_LAYERINFO **column_layers; /* per column: the active layer of a shape column, or null */
  int32_t *xml_column_ids;      /* per written column: its XML column's id, else 0; owned */
  int16_t num_filters;          /* spatial constraints */
  VL_FILTER *filters;
  int32_t calc_masks;
  int32_t registration_flags; /* of the registration copied for an insert */
  char rowid_column[32];
  VL_REGINFO registration;  /* the whole copy; reg_id 0 when none */
  int32_t write_flags;      /* SV_WRITE_* of the write the stream is set up for */
  /* A row sent on its own that the database refused: the DBMS stream no
   * longer writes, so each later row answers this until the next set-up. */
  VL_ERROR write_failure;
  int32_t set_row_id;       /* the row a set row names */
  char *update_where;       /* owned copy of a where-update's condition, or null */
  int32_t active_operation; /* 1 once a query or write request set the stream up */
  int32_t logfile_id;       /* the two values of SetLogFile; -1 none */
  int32_t logfile_only;
  SV_PLUGIN plugin;
  struct Server_Stream *next;
} Server_Stream;

/* Clears the stream's error record and its connection's. */
void stream_clear_error(Server_Stream *stream);
/* The connection's stream of that id: 0, or -107 with *stream null. */
VL_ERROR_CODE get_stream_handle(int32_t stream_id, struct Server_Connection *conn,
                                Server_Stream **stream);

/* A new stream at the end of the connection's list, named "<connection
 * id>_<stream id>" for its DBMS stream, with a row and a tile buffer and
 * its states following the DEFAULT version. The DBMS stream's failure
 * (nothing listed); -12 when the record cannot be had; a buffer's failure
 * (the stream listed without that buffer). */
VL_ERROR_CODE stream_create(struct Server_Connection *conn, Server_Stream **stream, int32_t xdr);
/* Unlinks and frees the stream of that id: 0, -107 when there is none,
 * the plug-in's status, or -1010 when the layer extent could not be
 * written (the stream is freed all the same). */
VL_ERROR_CODE stream_free(struct Server_Connection *conn, int32_t stream_id);
/* Ends the stream's operation and keeps the stream; with reset its
 * filters, log file and state selections go back to their defaults. -107
 * for a null stream; otherwise as stream_free. */
VL_ERROR_CODE stream_close(Server_Stream *stream, int32_t reset);
/* Frees every pooled buffer and every stream at the connection's end. */
/* Frees the connection's streams and its buffer pool. */
void free_server_streams(struct Server_Connection *conn);
void destroy_server_streams(struct Server_Connection *conn);
/* -21 when a stream of the connection selects a column of the layer. */
VL_ERROR_CODE stream_check_active_layers(struct Server_Connection *conn, int32_t layer_id);
/* -329 when a stream of the connection works on the registered table. */
VL_ERROR_CODE stream_check_active_table(struct Server_Connection *conn,
                                        const VL_REGINFO *registration);
/* Frees the stream's spatial filters. */
void free_filters(Server_Stream *stream);
/* Raises the process counters for the row buffer about to be sent. */
void update_buffer_stats(Server_Stream *stream);

#ifdef __cplusplus
}
#endif

#endif
