// The connection's describe cache: select descriptions kept by the
// registration ids of the tables and the selected column names.
//
// The cache is not built yet: every look-up answers -83, which callers
// treat as a miss.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Describes "SELECT names FROM table" through the cache and attaches the
// entry to the stream; the fetch sizes and types (null: not asked) are
// handed out. 0 or the first failure.
int32_t db_desc_cache_add_select(DB_STREAM *stream, const char *table, int32_t count,
                                 const char *const *names, int32_t **fetch_sizes,
                                 int32_t **fetch_types);
