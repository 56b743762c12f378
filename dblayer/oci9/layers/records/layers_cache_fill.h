// The cache fill of a statement's tables: their layer rows fetched eight at
// a time and entered into the connection's layers cache, and the place of
// the stream's layer among the tables.
#pragma once

#include <stdint.h>

#include "layers/records/layer_rows.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"

// Fetches the rows of `sql` (db_layer_read_head and a condition on the
// tables with ":table_name<n>" and ":owner_name<n>", bound from the first
// bind_count records of binds) and enters each row whose spatial column one
// of the requested columns names: "owner.table.column", "table.column" or
// "column" (trimmed; "*" names every spatial column of its table, a bare
// "VL_ROW_ID" every row). The stream's current layer becomes the last row
// entered (none when no row was). 0; -133 when more than one layer was
// newly entered (all of them stay cached); -12; -51 with the Oracle error
// recorded on the instance and the stream; the prepare's status.
int32_t _db_construct_layers_cache(DB_INSTANCE *instance, DB_STREAM *stream, LayerNameBinds *binds,
                                   int32_t column_count, const char *const *columns,
                                   int32_t table_count, const char *const *tables, const char *sql,
                                   int32_t bind_count);

// Records in the stream's state filter which of the tables ("[owner.]table",
// the stream's user the default owner) holds the stream's current layer
// (the last that does). Callers call it only for a stream with a filter.
void db_get_spatial_table_position(DB_STREAM *stream, int32_t table_count,
                                   const char *const *tables);
// Stores the position in the stream's state filter; nothing without one.
void db_state_select_set_spatial_pos(DB_STREAM *stream, int32_t position);
