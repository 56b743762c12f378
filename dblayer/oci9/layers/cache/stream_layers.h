// The layers of the tables a stream works on.
#pragma once

#include <stdint.h>

#include "vlm_dbstream.h"

// Makes sure the layers of the tables ("[owner.]table", the stream's user
// the default owner) are cached, reading those of the registered layer
// tables with one statement when any table is not, and makes the stream's
// current layer the one whose spatial column the column names name (a
// column name "SHAPE", "T.SHAPE", "OWNER.T.SHAPE", "*" or "T.*"; a
// pseudo-column "SHAPE.<attribute>" or "VL_ROW_ID" refers to the layer
// without naming its column). None when no column does. 0; -133 when the
// names name the spatial columns of more than one layer; the failures of
// the reads.
int32_t db_construct_layers_cache(DB_STREAM *stream, int32_t column_count,
                                  const char *const *column_names, int32_t table_count,
                                  const char *const *table_names);
// The cache walk of db_construct_layers_cache: the stream's current layer
// from the cached layers of the tables, and in *missing the number of
// tables without a cached layer. 0; -133; a failed refresh.
int32_t db_find_cached_tables(DB_STREAM *stream, int32_t column_count,
                              const char *const *column_names, int32_t table_count,
                              const char *const *table_names, int32_t *missing);
