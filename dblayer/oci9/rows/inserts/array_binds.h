// The array bind of one column of a stream's buffered inserts.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Binds column k's area by name (":a<k + 1>") with its element size, Oracle
// type, indicators and lengths; a national string gets the national
// character set. 0, or the failed call's status (nothing recorded).
// *attribute_failed tells a refused attribute from a refused bind.
int32_t db_bind_insert_array_column(DB_STREAM *stream, int32_t k, bool *attribute_failed);
