// The working state that folders above core keep in a stream, by the
// operations that make and release it. Each folder keeps the operations of
// its part as the library loads; a stream's creation runs every make
// operation and DB_stream_close runs the release operations at their place
// in its order (stream.h). free_all is DB_stream_close's: 1 when the
// stream's settings go too.
#pragma once

#include <stdint.h>

struct DB_STREAM;

enum DbStreamPart : int32_t {
  DB_STREAM_PART_ROW_LOCKS,        // versions/row_locks
  DB_STREAM_PART_ROW_WRITE,        // rows/values: values, inserts, companions
  DB_STREAM_PART_FEATURE_FETCH,    // query/fetch
  DB_STREAM_PART_FEATURE_WRITE,    // layers/writes
  DB_STREAM_PART_UPDATE,           // rows/updates
  DB_STREAM_PART_ATTRIBUTE_ARRAYS, // query/attribute_arrays
  DB_STREAM_PART_QUERY_FETCH,      // query
  DB_STREAM_PART_LAYER_QUERY,      // query/layer_query
  DB_STREAM_PART_PARAMETERS,       // query
  DB_STREAM_PART_SPATIAL_INDEX,    // layers/grid
  DB_STREAM_PART_SEARCH,           // query/search
  DB_STREAM_PART_TABLE_DELETE,     // rows/deletes; released with free_all only
  DB_STREAM_PART_FILTERS,          // query/filters
  DB_STREAM_PART_STATE_UPDATE,     // rows/state_updates
  DB_STREAM_PART_STATE_DELETE,     // rows/state_deletes
  DB_STREAM_PART_FEATURE_COLUMNS,  // query/filters
  DB_STREAM_PART_XML_HANDLE,       // xml
  DB_STREAM_PART_SDO,              // layers/sdo
  DB_STREAM_PART_COUNT
};

struct DbStreamPartOperations {
  void (*make)(DB_STREAM *stream);                     // null: nothing to make
  void (*release)(DB_STREAM *stream, int32_t free_all); // null: nothing to release
};

// Keeps the operations of a part; true, for a registration at load time:
//   [[maybe_unused]] const bool kept = db_stream_keep_part(PART, {make, release});
bool db_stream_keep_part(DbStreamPart part, DbStreamPartOperations operations);
// Runs the make operation of every part, in the order of the list.
void db_stream_make_parts(DB_STREAM *stream);
// Runs the release operation of a part.
void db_stream_release_part(DB_STREAM *stream, DbStreamPart part, int32_t free_all);
