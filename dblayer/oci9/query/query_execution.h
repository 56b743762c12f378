// The execution steps of a stream's attribute query that the fetch shares.
#pragma once

#include <stdint.h>

struct DB_STREAM;
struct DB_QUERY_FETCH;

// Executes the stream's described query (a statement that is no query
// once), defining the fetch arrays first. 0; -12; -51 (logged, recorded on
// the stream, the statement released).
int32_t db_execute_sql(DB_STREAM *stream);
// Executes the prepared and defined query and fetches its first array.
int32_t db_query_fetch_execute(DB_STREAM *stream, DB_QUERY_FETCH *fetch);
// Hands out the next row of the executed query into the caller's values.
// 0; -4 at the end; -51; -55.
int32_t db_fetch_attr_row(DB_STREAM *stream, void *const *values, int16_t *indicators);
