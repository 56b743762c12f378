// The subquery of a spatial search that reads candidate ids and envelopes
// from a layer's grid index through the window's cell ranges on every
// level (for an Oracle Spatial kind, its table list and window condition).
#pragma once

#include <stdint.h>

#include "core/sql_string.h"

struct DB_STREAM;

// "Invalid layer storage type".
constexpr int32_t DB_INVALID_STORAGE_KIND = -196;

// Appends the index subquery in parentheses; with base_filter the business
// table joins it as B_. An Oracle Spatial kind appends its table list and
// the window condition of filter 1 instead. 0; -196 for a kind without a
// spatial index; the append's failure.
int32_t db_gen_spatial_sqlstmt(DB_STREAM *stream, SQLstring *sql, int32_t base_filter);
// Appends the cell-range and envelope conditions of the layer's levels and
// sets the stream's grid-range bind count (4, 8 or 12).
int32_t db_gen_grid_filter(DB_STREAM *stream, SQLstring *sql);
