// The set-up of a stream's spatial search: its statement generated, the
// window's cells computed on every grid level, the statement prepared and
// its cell ranges, window and version state bound, its spatial columns
// defined.
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"

struct DB_STREAM;

// "No search envelope": a grid search needs the window.
constexpr int32_t DB_NO_SEARCH_ENVELOPE = -127;

// Reads the layer's storage kind into the stream and sets the search up.
// 0; the failures of the steps below.
int32_t db_init_spatial_query(DB_STREAM *stream);
// The level cursor to 0, the statement generated, the multi-table mark
// set, the statement prepared and bound.
int32_t db_init_std_search(DB_STREAM *stream);

// Fills the grid search record from the window (cleared first while the
// level cursor is 0) and takes the minimum x cell of the cursor's level.
// 0; -127 without a window; the mapped status of grid sizes out of range.
int32_t db_set_search_grid_cells(DB_STREAM *stream);

// Prepares the search statement of the stream's text with the bind and
// define counts set on it: during a run, a cached cursor of the same query
// lends its statement, else the text is prepared in a new cursor of the
// connection's cache or, when the cache keeps no more, in the stream's own
// statement. 0; -12; the prepare's status.
int32_t db_prepare_search_statement(DB_STREAM *stream);
// Gives the statement a cached cursor lent to the run back.
void db_search_give_back_statement(DB_STREAM *stream);

// Prepares the search statement with its bind and define counts and binds
// it. 0; the prepare's status; the binds' failures.
int32_t db_prepare_spatial_search(DB_STREAM *stream, VL_LAYERINFO *layer);
// Sets the fetch buffers up and binds the values and defines of the
// spatial columns after the select list's attribute columns. 0; -12;
// -213; -51.
int32_t db_bind_spatial_search(DB_STREAM *stream);
// The fetch buffers: the feature fetch state every plan copies shapes
// into, with the envelope arrays of the feature-table plans 3 and 4 or the
// id and point arrays of the index plans 6 and 7. 0; -12; -57.
int32_t db_init_search_buffers(DB_STREAM *stream);
// The index arrays of the stream's search (ids with their indicators,
// lengths and codes, envelope maxima) carved from a set of the
// connection's spatial-index pool; the set the stream held goes back
// first. 0; -12.
int32_t db_take_search_index_arrays(DB_STREAM *stream);
// The four envelope columns of the feature-table plans, a VARNUM a row
// each. 0; -12.
int32_t db_init_envelope_buffers(DB_STREAM *stream);
// Binds the search values and defines the spatial columns after the first
// `preceding` columns. 0; -213 (logged); -38, -20, -42, -51 for a define
// the database refuses; -51 for a bind.
int32_t db_spatial_bind_select_columns(DB_STREAM *stream, int32_t preceding);
// The cell ranges of every level the grid sizes define (":1" to ":4" per
// level as gminx, gmaxx, gminy, gmaxy), then the window as maximum x,
// maximum y, minimum x, minimum y, and for a versioned layer table
// ":state_id1" and ":lineage_name". 0; -51 (recorded on the instance, the
// statement freed).
int32_t db_bind_grid_search_values(DB_STREAM *stream);
// The window of an Oracle Spatial layer's search bound on the search
// statement as a geometry: the first shape filter that must hold, reduced
// as filters are. 0; -127 without such a filter; -12; the bind's failure.
int32_t db_bind_sqltype_search_values(DB_STREAM *stream);
