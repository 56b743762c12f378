/* The stream record: the client's handle for one worker-side stream of a
 * connection, through which rows are written, queried and fetched and
 * raster tiles loaded and read; with its buffer sizes and the connection's
 * pool of row and tile buffers. */
#ifndef VLM_STREAM_H
#define VLM_STREAM_H

#include "gk_types.h"
#include "kpproj.h"
#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_raster_tile.h"
#include "vlm_row.h"
#include "vlm_row_buffer.h"
#include "vlm_tile_buffer.h"
#include "vlm_tile_codecs.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_FILEINFO VL_FILEINFO;

/* The stream's current operation. */
typedef int32_t VL_Stream_Op;
#define VL_STREAM_OP_DELETED      0 /* a delete request has run; nothing pending */
#define VL_STREAM_OP_FETCH_ROW    1 /* fetch of one row by id */
#define VL_STREAM_OP_INSERT       2
#define VL_STREAM_OP_FILE_QUERY   3 /* query over an export file */
#define VL_STREAM_OP_QUERY        4
#define VL_STREAM_OP_LOG_QUERY    5
#define VL_STREAM_OP_NONE         6 /* fresh or reset stream */
#define VL_STREAM_OP_PREPARED_SQL 7
#define VL_STREAM_OP_SET_ROW      8  /* replace one row by id */
#define VL_STREAM_OP_PLUGIN_CALL  9  /* server-side plug-in call */
#define VL_STREAM_OP_UPDATE_BY_ID 10 /* one row, or an ordered id list */
#define VL_STREAM_OP_UPDATE_WHERE 11
#define VL_STREAM_OP_DELETE_TABLE 12 /* delete rows of a table through execute */

/* Where the operation stands; above 1 an operation is in progress. */
#define VL_STREAM_STATE_CLOSED   0 /* closed without reset, settings kept */
#define VL_STREAM_STATE_FRESH    1 /* fresh or reset */
#define VL_STREAM_STATE_SET_UP   2 /* set up, not yet executed */
#define VL_STREAM_STATE_EXECUTED 3 /* writes: rows may be sent or buffered */
#define VL_STREAM_STATE_FETCHING 4
#define VL_STREAM_STATE_FINISHED 5 /* no more rows */

/* Values of in_use. */
#define VL_STREAM_IDLE        0 /* in the pool */
#define VL_STREAM_IN_USE      1
#define VL_STREAM_DELETE_FREE 2 /* in use; deleted instead of pooled when freed */

/* Buffer sizes of a connection's streams. Set and read as ten 32-bit
 * values in this order. */
typedef struct VL_STREAM_SPEC {
  int32_t min_size;    /* fill threshold of a row buffer */
  int32_t max_size;    /* largest size of a row buffer */
  int32_t min_objects; /* row count of a row buffer */
  int32_t max_array_size;
  int32_t attribute_bytes;
  int32_t shape_point_bytes;
  int32_t blob_bytes;
  int32_t max_bytes_per_blob;
  int32_t stream_pool_size;
  int32_t raster_buffer_size; /* capacity of a tile buffer */
} VL_STREAM_SPEC;

/* How one column gets or gives its value. */
#define VL_COLUMN_BIND_NONE  0 /* no value given or taken */
#define VL_COLUMN_BIND_CALL  1 /* given or taken by a set or get call */
#define VL_COLUMN_BIND_BOUND 2 /* bound to an application variable */

typedef struct Column_Bind {
  int32_t kind;
  void *data;         /* the application's value, kind 2 */
  int16_t *indicator; /* the application's indicator, kind 2: 1 null, 2 value present */
} Column_Bind;

/* States of a buffer pool entry. */
#define VL_POOL_ROW_FREE    0
#define VL_POOL_TILE_FREE   1
#define VL_POOL_ROW_IN_USE  2
#define VL_POOL_TILE_IN_USE 3

/* The state of an open raster tile query, kept with the stream's tile
 * buffer. Tiles are numbered from the first tile of the band at the
 * query's level. */
typedef struct Tile_Query_State {
  int64_t min_column;
  int64_t min_row;
  int64_t max_column;
  int64_t max_row;
  int32_t interleave;    /* 0 band fastest, then column, row; 2 column, row, band */
  int32_t band_count;    /* bands the query returns */
  int32_t capacity;      /* entries of the two arrays */
  int32_t *band_ids;     /* in return order; owned */
  int32_t *band_numbers; /* owned */
  int32_t expected_row;
  int32_t expected_column;
  int32_t expected_band; /* index into the arrays; -1 once every position was given */
  int32_t level;
  int32_t max_tile_bytes;   /* largest decoded tile of the query: pixels and mask */
  int32_t held;             /* a tile taken from the buffer waits for its position */
  VL_RASTILEINFO held_tile; /* its pixels stay in the buffer they came in */
} Tile_Query_State;

/* One entry of a connection's buffer pool. */
struct Pool_Buffer {
  int32_t state;
  union {
    SB_Buffer *row;             /* states 0 and 2 */
    RB_Buffer *tile;            /* states 1 and 3 */
  } buffer;                     /* owned */
  VL_RASTILEINFO *tile_scratch; /* tile entries: the stream's tile record; owned */
  Tile_Query_State *tile_query; /* tile entries; owned */
  struct Pool_Buffer *next;
};

/* Tag "Oui" while in use, "Non" while idle in the pool and just before the
 * record is freed. */
struct VL_STREAM {
  char tag[4];
  int32_t server_stream_id;
  VL_COORDREF **column_coordrefs; /* one per column, NULL for columns without shapes */
  int32_t operation;              /* VL_Stream_Op */
  int32_t state;
  Pool_Buffer *row_buffer;  /* on loan from the pool, or NULL */
  Pool_Buffer *tile_buffer; /* on loan from the pool, or NULL */
  int32_t raster_column_id;
  int32_t last_raster_id;
  int32_t tiles_pending;
  Row_Pointers row;            /* the current row; its row ids are the spatial masks */
  int32_t *column_shape_flags; /* one per column */
  VL_CONNECTION *connection;   /* not owned */
  struct VL_STREAM *next;      /* not owned */
  Column_Bind *bind_info;      /* one per column */
  int32_t write_mode;          /* 1 rows buffered on the client */
  int32_t logfile_only;
  int32_t row_locking;
  int32_t invalid_shape_mode;
  VL_ERROR last_error;
  int32_t rowid_count; /* row ids left in the reserved range */
  uint32_t next_rowid; /* next row id of that range */
  int32_t registration_id;
  int32_t in_use;
  int32_t ssa_filter_set;
  int32_t ssa_input_from_query;
  VL_FILEINFO *file_info; /* export file read or written instead; not owned */
  VL_COORDREF *output_coordref;
  KP_GEOGTRAN output_geogtran;
  VLS_ZSTREAM *inflate_state;
  VL_STREAM_SPEC buffer_spec; /* min_size, max_size, min_objects, raster_buffer_size */
};

#ifdef __cplusplus
}
#endif

#endif
