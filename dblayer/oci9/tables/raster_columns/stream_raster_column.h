// The raster column among a stream's columns: found among the registered
// raster tables the stream reads or writes, with the user's privilege on
// it checked, and kept in the stream for its tile statements.
#pragma once

#include <stdint.h>

#include "vlm_raster_records.h"

struct DB_STREAM;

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
