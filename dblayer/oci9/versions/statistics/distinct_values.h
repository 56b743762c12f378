// The distinct values of one column over the rows a statistics query
// selects, with the number of rows holding each, counted from one ordered
// scan fetched in arrays of at most 20000 bytes.
#pragma once

#include <stdint.h>

#include "core/state_filter.h"
#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"
#include "vlm_table_records.h"

// "Too many distinct values in stats, data truncated"
constexpr int32_t DB_STATS_TRUNCATED = -1003;

// The list (its texts in blocks of 50 entries, each block held by the
// first entry of its 50; malloc'd), and the column's width. Nulls are not
// counted. With max_distinct above 0 the counting stops at that many
// values with -1003, the values so far kept. 0; -1003; -38; -104 for a
// column of a type without distinct values (a LONG, a spatial column); the
// failures of the query (*list null).
int32_t db_stats_distinct_values(DB_INSTANCE *instance, const char *column,
                                 const VL_SQL_CONSTRUCT *construct, StateFilter *filter,
                                 const VL_LOGINFO *log, int32_t max_distinct, int32_t *width,
                                 VL_DISTINCT_STATS **list);
// Frees a list and its text blocks; nothing for null.
void db_stats_free_distinct(VL_DISTINCT_STATS *list);
