// The grid index rows a stream's feature writes buffer.
//
// The grid index is not built yet: the insert answers -83.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Inserts the buffered grid index rows; rolls the user transaction back on
// error.
int32_t db_execute_insert_spix(DB_STREAM *stream);
