// The set-up of a layer query on a stream: the layer it reads, the checks
// of rights, log file and row locking, and its statement built and
// prepared; the spatial and raster constraints the worker sets after it.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbstream.h"
#include "vlm_filter.h"
#include "vlm_layerinfo.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_raster_records.h"

struct StateFilter;

// Sets the stream's query up: copies the query, takes the layer of its
// tables (the saved layer must match: -24; the given layer when the tables
// name none), checks the log file (-24, -133), row locking (-220, -224),
// select rights (-25) and load-only mode (-77), binds earlier filters to
// the layer, takes the raster column it selects (-25 without select on it,
// -247 for a second one) and its XML restrictions, then builds and
// prepares the statement, joining the feature table when the database does
// not know a column otherwise. 0; -259; -12;
// -42; -343 for an XPath or property restriction on a column that is no
// XML column, -344 on a table the query does not name; -320 for an object
// column outside a layer; the failures of the steps.
int32_t DB_stream_init_query_layer(DB_STREAM *stream, const VL_QUERYINFO *query,
                                   StateFilter *filter, const VL_LOGINFO *loginfo,
                                   VL_LAYERINFO *layer);
// Keeps the worker's filters (by pointer) with calc_masks and the search
// envelope (an unordered one clears it), after binding their layer; the
// previous specs are freed. 0; -186 for an external layer whose table has
// no row-id column; the layer binding's failure (old filters untouched).
int32_t DB_stream_set_spatial_constraints(DB_STREAM *stream, int16_t count, VL_FILTER *filters,
                                          const int64_t *envelope, int32_t calc_masks);
// Takes the raster constraint (owned; the previous one is freed) with the
// tile query's column and row offsets and its largest stored tile in bytes.
// 0; -12.
int32_t DB_stream_set_raster_constraint(DB_STREAM *stream, VL_RASCONSTRAINT *constraint,
                                        int32_t column_offset, int32_t row_offset, int32_t value);

// Prepares a layer query's statement text on the stream's attribute
// statement with room for its binds (input markers made binds first); the
// row-lock user is bound at once. 0; the prepare's failure.
int32_t db_prepare_layer_statement(DB_STREAM *stream, const std::string &text);

// The described layer query of a stream with spatial filters and no search
// envelope whose select list lacks the shape column, prepared again with
// the layer's feature table joined: its feature columns follow the
// caller's columns (neither visible nor described), the plan becomes the
// feature join and the fetch arrays of the layer's kind are made. An
// Oracle Spatial layer's query gets its geometry column behind the
// fetched columns instead, read into the stream's SDO section as each
// row's shape. 0; -1 without a built layer query; -196 (logged) for a
// normalized layer, a kind without shapes or layer flags whose plan cannot
// join; -66 for a spatial column that is no identifier; -12; the prepare's
// failure.
int32_t db_rebuild_select_with_shape_column(DB_STREAM *stream);

// The first layer on the construct's tables becomes the stream's. 0; -38.
int32_t db_find_query_layer(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct);
