// The attribute fetch of a stream's query: the described select list, the
// arrays its rows are fetched into, and the position of the row handed out
// last. The stream holds it from the describe until its operation ends
// (query/query_fetch.h makes, fills and frees it).
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_table_records.h"

struct DB_QUERY_FETCH {
  // The select list: product definitions, define sizes and OCI types;
  // the caller sees the first `visible` columns, the rest are the hidden
  // columns a layer query adds.
  int16_t count;
  int16_t visible;
  int32_t shape_position; // the layer's shape column; -1 none
  // The columns fetched into these arrays: all but the feature-join plan's
  // feature columns, which the layer's feature fetch defines.
  int16_t attribute_columns;
  int32_t raster_position; // the raster column; -1 none
  VL_COLUMN_DEF *columns;
  int32_t *fetch_sizes;
  int32_t *fetch_types;

  // Per column the fetched array (array_size elements of fetch_sizes[i]
  // bytes, or LOB locators), indicators and lengths.
  int32_t array_size;
  void **values;
  int16_t **indicators;
  uint16_t **lengths;
  OCILobLocator ***locators; // non-null for LOB columns
  uint16_t **return_codes;   // non-null for LONG RAW columns: 1406 for a value cut at its define
  int32_t *lob_offsets;      // per column: the next byte (unit) of the current LOB
  int32_t lob_column_count;
  // Client SQL with LONG RAW columns fetches one row at a time, each long
  // value read in pieces into its column's buffer (grown as they come):
  // per column the buffer's capacity and the current row's length; null
  // otherwise.
  int32_t *long_capacities;
  int32_t *long_lengths;
  // The per-column arrays belong to a cached cursor's attribute defines
  // (query/attribute_arrays/attribute_cursor_defines.h): only the lists are freed.
  int32_t arrays_borrowed;
  // The set of the connection's attribute pool the in-buffer columns are
  // laid out in (core/cache/attribute_sets.h), given back with the arrays;
  // null when none.
  struct AttributeBufferSet *attribute_set;
  DB_INSTANCE *attribute_set_instance;

  // The caller's record the shape of each row goes to; null: the row
  // storage's value of the shape column.
  struct VL_SHAPE *shape_record;

  int32_t executed;        // the first execution ran (also when it failed)
  int32_t execute_pending; // a re-execution waits for the next fetch
  int32_t rows_in_array;   // rows of the current array
  int32_t rows_seen;       // rows fetched since the execution
  int32_t next;            // the next row of the array to hand out
  int32_t current;         // the row handed out last; -1 none
  int32_t end_reached;     // the last array fetch met the end

  // A shapes-only scan: the rows come from the feature query alone, the
  // attribute statement freed (query/shapes_only_scan.h); after the
  // feature rows, the rows whose shape column is NULL (counted once).
  int32_t features_only;
  int32_t null_shapes_counted;
  int32_t null_shapes_left;

  // The band records of the rasters of the current array (query/rasters/
  // band_query.h), made on the first raster value.
  struct DB_BAND_QUERY *band_query;

  // The lineage of a re-execution, bound to ":lineage_name" and
  // ":state_id1".
  int32_t lineage_name;
  int32_t state_id;
};
