// The raster column of a write stream and its tile statements.
#pragma once

#include <stdint.h>

#include "core/stream/stream.h"
#include "vlm_raster_records.h"

// Privileges asked of the raster column.
constexpr int32_t DB_RASTER_ACCESS_SELECT = 2;
constexpr int32_t DB_RASTER_ACCESS_UPDATE = 4;
constexpr int32_t DB_RASTER_ACCESS_INSERT = 8;

// Empties the stream's raster column and restarts its tile counters.
void db_raster_column_clear(DB_STREAM *stream);
// Finds the one raster column among the stream's columns of the registered
// raster tables and takes its owner, table, name and id, after checking
// that the user holds `access` on it. The tile counters restart. 0 (also
// when none is found); -25 without the privilege; -247 for a second raster
// column; the failure of a registration or raster column read.
int32_t db_raster_column_init(DB_STREAM *stream, int16_t column_count, const char *const *columns,
                              int32_t table_count, const char *const *tables, int32_t access);
// True when one of the names is the raster column: owner-qualified names
// compare database, owner, table and column, table-qualified ones table and
// column, plain ones the column; "*" names any raster column.
bool db_raster_column_in_list(DB_STREAM *stream, const VL_RASCOLINFO *raster_column,
                              int16_t column_count, const char *const *columns);

// The stream's block table: "owner.VLM_BLK_<id>", unqualified when the
// stream has no raster owner.
void db_stream_block_table_name(const DB_STREAM *stream, char *name);

// Prepares the tile insert into the block table once per stream: 0, or the
// prepare's status.
int32_t db_init_insert_raster(DB_STREAM *stream);
// Binds the tile key of the tile insert to the stream's key fields: 0 or
// -51 (statement released, error recorded).
int32_t db_bind_insert_raster(DB_STREAM *stream);
