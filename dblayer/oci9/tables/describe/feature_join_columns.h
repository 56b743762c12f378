// The feature-join columns of a layer query kept with its select
// description, so that a query of the feature-join plan is described from
// the cache once the database has described it.
#pragma once

#include <stdint.h>

#include "tables/describe/describe_cache.h"
#include "vlm_table_records.h"

struct DB_STREAM;

// Feature-join columns the stream's query fetches behind its select list:
// 5, 6 for an annotated layer, 0 outside the feature-join plan.
int16_t db_feature_join_column_count(const DB_STREAM *stream);

// Keeps the stream's feature-join columns, the last of the count described
// ones, when the columns before them are the entry's columns by name and
// order; nothing otherwise. 0 or -12.
int32_t db_describe_cache_keep_join_columns(SelectDescription &entry, const DB_STREAM *stream,
                                            int32_t count, const VL_COLUMN_DEF *columns,
                                            const int32_t *sizes, const int32_t *types);

// The entry keeps the feature-join columns of the stream's query: as many
// as it fetches, described under the same layer flags.
bool db_describe_cache_has_join_columns(const SelectDescription &entry, const DB_STREAM *stream);
