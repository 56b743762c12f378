// The FROM list and the WHERE clause of a layer query, and the feature
// table joined into a built statement.
#pragma once

#include <stdint.h>

#include <string>

#include "query/layer_query/layer_query.h"
#include "vlm_query_records.h"

// True when the log file restricts the rows through the LF_ subquery: it
// is not the log of one of the query's versioned tables (their reads
// restrict themselves).
bool db_log_joins_query(const StateFilter *filter, const DB_QUERY_LOG *log);

// "FROM " and the tables (versioned ones as their versioned reads, the
// layer's feature table aliased by its spatial column unless the plan is
// the feature join), behind the log file's LF_ subquery; with a versioned
// state the plain list "from ..." too. *bind_count grows by the binds of
// the reads. 0; -12; -42 for a table that is no name; the failure of a
// versioned read.
int32_t db_build_from_clause(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct,
                             StateFilter *filter, const DB_QUERY_LOG *log, std::string &from,
                             std::string &plain_from, int32_t *bind_count);

// " WHERE (<user clause>)" (" where (...)" with its input binds rewritten,
// table qualifiers of versioned tables made their aliases), the LF_ join
// of the log file, and with lock_terms the row-lock terms of the stream's
// mode (the user bound as ":lock_user"). 0; -12; -42 for a clause that is
// not one.
int32_t db_build_where_clause(DB_STREAM *stream, const VL_SQL_CONSTRUCT *construct,
                              StateFilter *filter, const DB_QUERY_LOG *log, int32_t lock_terms,
                              std::string &where);
// " where (<clause>)" with the clause's " ?" markers made binds. 0; -12.
int32_t db_set_bound_where_clause(DB_STREAM *stream, const char *clause, std::string &where);

// Joins the layer's feature table, aliased by the spatial column, into the
// statement on its id column: the FROM list gets the table (saved first),
// the WHERE text the join term, the statement is composed anew (under the
// feature-join plan from its select, and the WHERE text kept apart). 0;
// -12; -196 for a layer without a feature table.
int32_t db_add_feature_table_join(DB_STREAM *stream, StateFilter *filter, std::string &statement);
