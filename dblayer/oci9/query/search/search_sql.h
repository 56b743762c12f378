// The statement of a spatial search over a layer's grid index: a subquery
// reads candidate ids and envelopes through the window's cell ranges on
// every grid level, the outer query joins the feature table and, by query
// plan, the query's tables. The window enters only through binds, so one
// layer, plan and level count always give the same text.
#pragma once

#include <stdint.h>

#include "core/sql_string.h"
#include "layers/search_text/grid_subquery.h"

struct DB_STREAM;

// "Invalid query type".
constexpr int32_t DB_INVALID_QUERY_TYPE = -213;

// The whole statement into the stream's pooled search text: select list,
// FROM, WHERE and tail, after the plan is chosen (a layer whose base layer
// id is above 0 and whose table is versioned moves from plan 3 to 4 and
// from 6 to 7). A layer with an Oracle Spatial column gets the geometry
// and row-id columns of its table under the window condition of its own
// index, a versioned table's from its state read (-83 for a topology
// column read through a version state); a normalized layer -213. 0; -12;
// -186; -196; -213; -250; the versioned reads' failures.
int32_t db_gen_search_sqlstmt(DB_STREAM *stream);

// Finds the layer's table among the state read's registered tables: its
// position becomes the state read's spatial table position and the table
// counts as versioned. Without entries the position is 0.
void db_find_versioned_layer_table(DB_STREAM *stream);

// The clauses, in the order db_gen_search_sqlstmt appends them.
int32_t db_gen_search_select_list(DB_STREAM *stream, int32_t base_filter);
int32_t db_gen_search_hints(DB_STREAM *stream);
int32_t db_gen_search_attr_columns(DB_STREAM *stream);
int32_t db_gen_search_from(DB_STREAM *stream, int32_t base_filter);
int32_t db_gen_versioned_search_from(DB_STREAM *stream);
int32_t db_gen_search_where(DB_STREAM *stream, int32_t base_filter);
int32_t db_gen_search_order_by(DB_STREAM *stream);
