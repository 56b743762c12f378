// The record of a stream and the stream forms of the statement layer.
//
// DB_stream_close ends an operation in this order; the code that owns a
// kind of working state releases it at its place, through the operations
// it keeps (stream_parts.h):
//   1 flush pending row locks        11 with free_all: column arrays, row
//   2 clear operation and modes         buffers, feature specifications
//   3 attribute buffers              12 query state (filters)
//   4 feature array                  13 versioned-edit context
//   5 compressed feature             14 with free_buffers: fetch buffers
//   6 feature, business-row, delete, 15 row-lock statement
//     feature-LOB and update         16 running extent
//     statements
//   7 points-only, attribute and     17 raster state and statements
//     describe statements            18 the connection's work texts
//   8 drain pending long fetches     19 XML handle
//   9 binary columns, long fetches,  20 miscellaneous cursor
//     LOB transfer record
//  10 query copy and SQL text, spatial
//     index statements, query plan
#pragma once

#include <stdint.h>

#include "core/cache/cursor_cache.h"
#include "core/db_sda.h"
#include "core/oci_lobs.h"
#include "core/sql_string.h"
#include "core/stream/parts/anno_companions.h"
#include "core/stream/parts/auto_log.h"
#include "core/stream/parts/feature_columns.h"
#include "core/stream/parts/feature_write.h"
#include "core/stream/parts/grid_search.h"
#include "core/stream/parts/insert_array.h"
#include "core/stream/parts/insert_state.h"
#include "core/stream/parts/row_lock_state.h"
#include "core/stream/parts/row_values.h"
#include "core/stream/parts/sdo_columns.h"
#include "core/stream/parts/spix_buffer.h"
#include "core/stream/parts/stream_filters.h"
#include "core/stream/parts/update_state.h"
#include "core/stream/stream_parts.h"
#include "vlm_dbnames.h"
#include "vlm_dbstream.h"
#include "vlm_layerinfo.h"
#include "vlm_query_records.h"

constexpr int32_t DB_STREAM_TAG_SIZE = 16;
constexpr int32_t DB_MAX_ARRAY_SIZE = 250;
constexpr int32_t DB_LONG_PIECE_SIZE = 60000;
constexpr int32_t DB_RASTER_MARKER_NONE = -1;

// Query plans of a stream.
enum : int32_t {
  DB_PLAN_JFA = 2,        // feature table joined with the attributes
  DB_PLAN_JSF = 3,        // spatial index joined with the feature table
  DB_PLAN_JSFA = 4,       // spatial index, feature table and attributes
  DB_PLAN_SEPARATE = 5,   // separate queries; no query set
  DB_PLAN_INDEX_ONLY = 6, // spatial index without the feature table
  DB_PLAN_INDEX_ATTRIBUTES = 7,
};

// x and y minima of a fresh extent (2^63), and the z or measure bounds.
constexpr double DB_EXTENT_XY_START = 9223372036854775808.0;
constexpr double DB_EXTENT_ZM_START = 9.999e35;

// The extent of the shapes a stream writes: the envelope, then the z and
// measure ranges.
struct DB_STREAM_EXTENT {
  double xmin, ymin, xmax, ymax;
  VL_ZMEXTENT zm;
};

// A fetch of a long column in progress, kept by the fetch code.
struct DB_LONG_FETCH {
  DB_SDA statement;
  int32_t prepared;
  int32_t status; // of the last fetch; 99 while pieces remain
  void *buffer;   // malloc'd by the fetch code
  int32_t buffer_size;
};

// The statement of the miscellaneous cursors, made on demand.
struct DB_MISC_CURSOR {
  int32_t active;
  char *text; // malloc'd
  DB_SDA statement;
};

// The tiles a stream writes through its raster column: the key the tile
// statements are bound to, and the bytes written since the last commit.
struct DB_STREAM_TILES {
  int32_t current_raster_id; // set by an update preparation or a tile fetch
  int32_t rasterband_id;
  int32_t row_nbr;
  int32_t col_nbr;
  int32_t rrd_factor;
  int32_t bytes_since_commit;
  int32_t commit_threshold;
  // The raster-id query's values: the fetched id, the state read's binds,
  // and the row ids of an IN list made bound arrays (owned).
  int32_t fetched_raster_id;
  int32_t state_id;
  int32_t lineage_name;
  int32_t lf_data_id;
  int32_t id_bind_count;
  int32_t *id_bind_values;
  char **id_bind_names;
};

struct DB_STREAM {
  int32_t operation; // current operation word
  const char *default_owner;
  char tag[DB_STREAM_TAG_SIZE];

  // The layer the stream works on (a record of the layers cache) and its
  // names; the raster column's names.
  VL_LAYERINFO *layer;
  char layer_owner[DB_OWNER_NAME_SIZE];
  char layer_table[DB_TABLE_NAME_SIZE];
  char spatial_column[DB_COLUMN_NAME_SIZE];
  char feature_table[DB_QUALIFIED_NAME_SIZE]; // the table holding the layer's shapes
  char raster_owner[DB_OWNER_NAME_SIZE];
  char raster_table[DB_TABLE_NAME_SIZE];
  char raster_column[DB_COLUMN_NAME_SIZE];
  DB_STREAM_TILES tiles;

  // An update under a state: its condition (owned; none for every row of
  // the state's view, or for ids in a temporary log file) and the
  // update-state context.
  char *update_where;
  struct DB_STATE_UPDATE *state_update;
  // The state delete that DB_stream_execute_delete_state runs again with
  // new parameter values (rows/state_deletes/state_delete.h).
  struct StateDeleteContext *state_delete;

  // Statements by role.
  DB_SDA feature;             // queries, inserts and updates of the feature table
  DB_SDA business_row;        // a business row written with its feature
  DB_SDA delete_rows;         // delete by where clause
  DB_SDA spatial_index_write; // inserts and updates of grid index rows
  DB_SDA spatial_index_delete;
  DB_SPIX_BUFFER spix; // grid index rows of feature writes
  DB_FEATURE_WRITE feature_write; // feature-table writes (layers/writes)
  struct DB_FEATURE_FETCH *feature_fetch; // feature-table reads (query/fetch), owned
  DB_SDA attribute;   // the main SQL of a query, client SQL, table writes
  DB_SDA attribute2;  // attribute reads
  DB_SDA describe;    // describe of client SQL
  DB_SDA points_only; // points-only and annotation-only fetches
  DB_SDA raster_tile;
  DB_SDA pixel_data;
  DB_SDA conflict_tile;
  DB_SDA raster_id;
  DB_SDA band;
  DB_SDA row_lock;
  DB_SDA row_lookup; // a row's feature id and XML document ids by its row id
  int32_t row_lookup_prepared;
  HeldCursor delete_table;      // stays prepared between operations
  // What delete_table deletes (rows/deletes/deletes.h), owned; null before
  // the first DB_stream_init_delete_table.
  struct DB_TABLE_DELETE *table_delete;
  DB_LOB_TRANSFER feature_lob;  // LOB columns of feature tables
  DB_BLOB_TRANSFER blobs;       // binary columns
  DB_MISC_CURSOR misc;
  // The extent statement of one row of edit streams, and the shape the
  // last row update brought (versions/envelopes/edit_envelopes.h).
  DB_MISC_CURSOR row_envelope;
  const struct GkShape *current_shape;

  VL_STREAM_SPEC spec;
  int32_t query_plan;
  int32_t operation_mode;
  int32_t invalid_shape_mode;
  int32_t raster_column_id;
  int32_t raster_marker;
  DB_STREAM_EXTENT extent;
  DB_INSTANCE *instance;
  VL_ERROR error;

  DB_LONG_FETCH *long_fetches;
  int32_t long_fetch_count;

  // The query: the stream's copy of the client's query information, with
  // its tables and where clause, and what the query builder decided.
  VL_QUERYINFO *query_info;
  int32_t num_tables;
  char **tables;
  char *where;
  int32_t shape_selected; // the select list holds the layer's spatial column
  int32_t direct;
  int32_t extra_join;
  int32_t attribute_query;     // the query needs the attribute statement
  int32_t spatial_constraints; // spatial filters set on the stream
  DB_STREAM_FILTERS filters;   // query/filters/stream_filters.h
  DB_FEATURE_COLUMNS feature_columns;
  int32_t buffered_rows[2];    // per-query row counters of the index plans
  SQLstring *sql;              // pooled text of the query
  DB_STREAM_SEARCH search;     // the spatial search (query/search)
  // The texts of a layer query (query/layer_query), owned; null before
  // the first build.
  struct DB_LAYER_QUERY *layer_query;
  // The cached description of the query's select (tables/describe), or
  // null; not kept across a removal of its tables' registrations.
  struct SelectDescription *describe_entry;

  // Client SQL prepared on the attribute statement: its " ?" markers
  // (rewritten as binds ":i1", ":i2"...), the parameter values the client
  // sends for them and the select-list columns described.
  int32_t input_binds_checked;
  int32_t input_bind_count;
  int32_t parameter_count;
  int16_t column_count;
  VL_INPUT_DESC *parameter_descs; // not owned
  void **parameter_values;        // not owned
  uint8_t *parameter_varnums;     // per parameter the VARNUM of an INT64, owned
  uint8_t *parameter_dates;       // per parameter the DATE of a date, owned

  // Row writes: the write statement (the stream's own insert, or an edit
  // cache slot), the value slots, the arrays of buffered inserts, the LOB
  // and companion columns, the SDO geometry column, the layer's storage
  // kind, the automatic log and the row locks.
  DB_SDA insert;
  DB_SDA *write_statement; // &insert or an edit cache slot's statement
  HeldCursor *write_slot;  // the edit cache slot; null for the stream's own
  DB_ROW_VALUES row_values;
  DB_INSERT_ARRAY insert_array;
  DB_ANNO_COMPANIONS companions;
  DB_STREAM_SDO sdo;
  int32_t layer_storage_kind;
  int32_t row_id_position;     // of the row-id column in a query; -1 none
  int32_t added_row_id_column; // the query added the row-id column
  DB_AUTO_LOG auto_log;
  DB_ROW_LOCK_STATE row_locks;
  DB_STREAM_UPDATE update; // the UPDATE of update streams
  DB_INSERT_STATE inserts; // the insert preparation

  // The state read of the stream's versioned tables, a record the worker
  // keeps (null without one), and the request a state read's text makes
  // when it carries ":lineage_name" and ":state_id1": the stream binds them
  // to the filter's lineage name and state id. The request ends with the
  // operation.
  struct StateFilter *state_filter;
  int32_t lineage_bind_requested;

  // The attribute fetch of the stream's query (query/query_fetch.h): made
  // by the describe, released when the operation ends.
  struct DB_QUERY_FETCH *query_fetch;

  // The XML columns of the table the stream writes or deletes from (owned;
  // null when not known or none; xml/xml_doc_handle.h).
  struct XmlDocHandle *xml_handle;
};

// Frees a stream that DB_stream_init made, with everything it holds;
// nothing for null.
void db_stream_destroy(DB_STREAM *stream);

// Prepares one of the stream's statements; a failure is recorded on the
// stream. 0; the prepare's status for ORA 942, 904, 920, 1031, 955, 1453;
// -12; else -51.
int32_t db_stream_prepare_stmt(DB_STREAM *stream, DB_SDA *sda, const char *sql);
// Records an Oracle error on the stream (vlm_error -51); a null stream
// only writes the log line.
void db_stream_err(DB_STREAM *stream, DB_ORA_ERROR error);
void db_copy_dberrno_to_stream(DB_INSTANCE *instance, DB_STREAM *stream);
void db_stream_set_xerr(DB_STREAM *stream, VL_ERROR error);

// 1 when a (possibly qualified) column name is the stream's spatial
// (raster) column, else 0.
int32_t db_is_spatial_column(DB_STREAM *stream, const char *name);
int32_t db_is_raster_column(DB_STREAM *stream, const char *name);
// The first of count new feature ids of the stream's layer, from the
// worker; -1 without the worker's callback, -66 without a layer.
int32_t db_layer_get_fid_range(DB_STREAM *stream, int32_t count);

void db_stream_misc_cursors_init(DB_STREAM *stream);
void db_stream_misc_cursors_free(DB_STREAM *stream);
// Fetches the rest of every long value still being read, 60000 bytes a
// piece, so its statement can be freed or reused; the first failure.
int32_t db_stream_drain_long_fetches(DB_STREAM *stream);

// Copies a client's query information into the stream: 0, -259 for null
// information, -12.
int32_t db_set_queryinfo(DB_STREAM *stream, const VL_QUERYINFO *info);
// Chooses, stores and returns the stream's query plan, given whether the
// layer query has a search envelope and whether it is a shapes-only scan
// (query/layer_query/layer_query.h: db_set_query_plan).
int32_t db_choose_query_plan(DB_STREAM *stream, bool envelope_set, bool shapes_only_scan);
// Frees the stream's copy of the query information.
void db_free_queryinfo(DB_STREAM *stream);
