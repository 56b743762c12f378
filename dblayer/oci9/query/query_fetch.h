// The attribute fetch record of a stream's query (core/stream/
// query_fetch_record.h): made at the describe, its select list taken over,
// its current row counted, its arrays and itself freed.
#pragma once

#include <stdint.h>

#include "core/stream/query_fetch_record.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// The stream's fetch record, made zero-filled when it has none; null
// without memory.
DB_QUERY_FETCH *db_query_fetch_of(DB_STREAM *stream);
// Takes over the described select list of a new query (arrays from
// malloc, grown by one entry for a column the execution adds), replacing
// any earlier one with its fetch arrays. 0 or -12 (the arrays are then
// freed).
int32_t db_query_fetch_set_columns(DB_STREAM *stream, int16_t count, VL_COLUMN_DEF *columns,
                                   int32_t *fetch_sizes, int32_t *fetch_types);
// The number of the current row counted from the execution.
int64_t db_query_fetch_row_number(const DB_QUERY_FETCH *fetch);
// The length of the current row's LONG RAW value in column i as fetched:
// whole when read in pieces, else at most its first piece.
int64_t db_long_value_length(const DB_QUERY_FETCH *fetch, int16_t i);
// Frees the fetch arrays (the select list stays).
void db_query_fetch_free_arrays(DB_QUERY_FETCH *fetch);
// Frees the stream's fetch record with everything it holds.
void db_query_fetch_free(DB_STREAM *stream);
