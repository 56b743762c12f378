// The rows a stream's insert arrays hold (core/stream/parts/insert_array.h;
// rows/inserts/insert_array.h buffers and executes them): the columns the
// arrays leave to the geometry bind rows, and the drop of the rows unwritten.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Whether column k of the stream's row writes is the shape column of an SDO
// layer, whose values the geometry bind rows hold instead of the arrays.
bool db_is_sdo_shape_column(const DB_STREAM *stream, int32_t k);
// Drops the buffered rows unwritten.
void db_drop_buffered_rows(DB_STREAM *stream);
