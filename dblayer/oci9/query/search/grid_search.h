// The release of a stream's spatial search over a layer's grid index (its
// record, DB_STREAM_SEARCH: core/stream/parts/grid_search.h).
#pragma once

#include "core/stream/parts/grid_search.h"

struct DB_STREAM;

// Frees the statement and the define arrays and clears the record.
void db_stream_search_free(DB_STREAM *stream);
