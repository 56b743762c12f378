// The layers of the tables a stream works on.
#pragma once

#include <stdint.h>

struct DB_STREAM;

// Loads the layer records of the tables into the connection's layers cache
// and makes the stream's current layer the one whose spatial column is
// among the column names (none when no column is one). No layer is stored
// yet: the stream is left without a layer and the result is 0.
int32_t db_construct_layers_cache(DB_STREAM *stream, int32_t column_count,
                                  const char *const *column_names, int32_t table_count,
                                  const char *const *table_names);
