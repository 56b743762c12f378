// The FROM list and WHERE clause of a column statistics query, completed,
// prepared and described: the construct's tables (a layer's spatial column
// named as a table standing for its feature table, versioned tables read
// through their state views), the log file's LF_ subquery, and when the
// column is not found there, the feature table of one of the layers joined
// through its spatial column.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"
#include "core/state_filter.h"
#include "vlm_loginfo.h"
#include "vlm_query_records.h"

// "Statistics only allowed on numeric columns"
constexpr int32_t DB_STATS_NOT_NUMERIC = -103;
// "Distinct not allowed on this column type"
constexpr int32_t DB_STATS_NO_DISTINCT = -104;

// The aggregates the mask asks for, "<function> (<column>)," each (none
// without a column), then "count(*),", the last comma dropped; empty when
// nothing is asked.
std::string db_stats_aggregate_list(const char *column, int32_t mask);

// Appends to `sql` (the select list) the rest of the query, with
// "order by <column>" when asked, and prepares it on *sda (made ready by
// the caller with its bind and define counts) and describes it. The
// column must not be a layer's spatial column (-103). 0; -37 for a missing
// table; -38 for a missing column; -42; -103 for a column whose type the
// aggregates do not take; -51 (recorded); a failed layer look-up's status.
int32_t db_stats_prepare_query(DB_SDA *sda, const char *column, const VL_SQL_CONSTRUCT *construct,
                               StateFilter *filter, const VL_LOGINFO *log, bool order_by,
                               std::string &sql);
// The status of an Oracle error of a statistics statement: 920 -42 and
// 920 recorded, 942 -37, 904 -38, 932, 997 and 1722 -103, any other -51
// recorded.
int32_t db_stats_map_error(DB_INSTANCE *instance, const DB_ORA_ERROR &error);
