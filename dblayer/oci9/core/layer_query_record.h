// The record of a stream's layer query: the parts of its statement, the
// texts derived from them and what the build decided about the shapes, the
// constraints set after its set-up, and the log file that restricts its
// rows as the builders read it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/blob_cursor_records.h"
#include "core/describe/statement_description.h"
#include "vlm_loginfo.h"
#include "vlm_raster_records.h"

struct DB_STREAM;
struct DB_TILE_FETCH;
struct DB_XML_QUERY;

// What the worker set besides the filters: the search envelope (cleared by
// every set-up) and the raster constraint of a tile query (owned).
struct DB_QUERY_CONSTRAINTS {
  int32_t envelope_set = 0;
  int64_t envelope[4] = {};            // minimum x, minimum y, maximum x, maximum y
  uint8_t envelope_varnum[4][24] = {}; // the same as VARNUMs, ready to bind
  VL_RASCONSTRAINT *raster = nullptr;
  int32_t raster_column_offset = 0;
  int32_t raster_row_offset = 0;
  int32_t raster_value = 0; // the largest stored tile in bytes
};

// The three parts of the statement and the texts derived from them; owned
// by the stream (DB_STREAM::layer_query), rebuilt by every set-up.
struct DB_LAYER_QUERY {
  std::string select;
  // The select list with an Oracle Spatial geometry item made " 0": the
  // attribute statement of a search, whose shapes come with the search's
  // own rows; empty when no geometry item is selected by name.
  std::string select_without_geometry;
  std::string from;
  std::string plain_from; // the FROM list with plain table names (versioned)
  std::string saved_from; // the FROM list before the feature table joined it
  std::string where;
  std::string feature_join_select; // the feature-join plan's
  std::string feature_join_where;
  std::string by_clause; // the user's, as the statement ends with it
  // Per table of the query, the alias cut off its name; "" for none.
  std::vector<std::string> table_aliases;
  int32_t star = 0;           // the shapes come through a "*" item
  int32_t external_shape = 0; // an SDO_GEOMETRY column's shapes are selected
  int32_t object_shape = 0;   // an SDO_TOPO_GEOMETRY column's shapes are selected
  int32_t shapes_only = 0;    // the spatial column alone of one table, nothing else
  int32_t feature_table_in_from = 0;
  int32_t feature_join_done = 0;
  int32_t feature_join_plan = 0; // the join was made for the feature-join plan
  int32_t hidden_shape = 0;      // the feature join brings shapes the caller did not select
  int32_t cached_describe = 0; // prepared without a describe: the describe cache entry describes it
  // The set-up's describe of the statement as prepared, for the stream's
  // describe; dropped by a new set-up or client SQL.
  DB_STATEMENT_DESCRIPTION setup_description;
  int32_t feature_column_item = -1; // the item naming a feature-table column
  // The position of the first column added behind the caller's items (row
  // id, CAD data, annotation text, row-lock and log row ids); -1 none.
  int32_t hidden_start = -1;
  int32_t registered_view = 0;  // a registered view among the tables
  int32_t lock_user_bind = 0;   // the WHERE clause binds ":lock_user"
  int32_t lf_data_id_bind = 0;  // the FROM list binds ":lf_data_id"
  int32_t state_bind_count = 0; // binds of the versioned reads
  DB_QUERY_CONSTRAINTS constraints;
  DB_BLOB_CURSORS blobs;
  DB_TILE_FETCH *tile_fetch = nullptr; // the tile reads (query/rasters), owned
  DB_XML_QUERY *xml = nullptr;         // the XML restrictions (xml_query.h), owned

  DB_LAYER_QUERY() = default;
  DB_LAYER_QUERY(const DB_LAYER_QUERY &) = delete;
  DB_LAYER_QUERY &operator=(const DB_LAYER_QUERY &) = delete;
  // Frees the raster constraint, the blob cursors, the tile reads and the
  // XML restrictions (defined with the layer query, query/layer_query/).
  ~DB_LAYER_QUERY();
};

// A log file that restricts the query's rows, as the builders read it.
struct DB_QUERY_LOG {
  const VL_LOGINFO *info = nullptr;
  int32_t layer_log = 0;    // its flag 0x4: the log holds a layer's ids
  std::string target_owner; // the table the log's ids belong to
  std::string target_table;
  std::string rowid_column; // that table's registered row-id column
};

constexpr int32_t DB_LOG_OF_LAYER = 0x4;
constexpr int32_t DB_LOG_SESSION = 0x10;

// The stream's query texts, made on first use; null without memory.
DB_LAYER_QUERY *db_layer_query_of(DB_STREAM *stream);
