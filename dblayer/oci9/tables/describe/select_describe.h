// The descriptions the describe cache keeps: a single-table select from the
// table's registered columns (or through the database when they do not
// name every column), a join always through the database.
#pragma once

#include <stdint.h>

#include "tables/describe/describe_cache.h"

// Describes a select of one table into a new entry. 0; -1 when it cannot
// be described; a failure of the registered columns or of the database.
int32_t db_describe_cache_describe_select(DB_INSTANCE *instance, SelectDescription &entry,
                                          const int32_t *registration_ids,
                                          const VL_QUERYINFO *query, int32_t scan_flags);
// Describes a select over table_count tables through the database.
int32_t db_describe_cache_describe_join(DB_INSTANCE *instance, SelectDescription &entry,
                                        const int32_t *registration_ids, int32_t table_count,
                                        const VL_QUERYINFO *query, int32_t scan_flags);

// The steps: from the registered columns of the query's first table (-1
// when a select entry names none of them), and through the database.
int32_t db_describe_from_registry(DB_INSTANCE *instance, SelectDescription &entry,
                                  const VL_QUERYINFO *query);
int32_t db_describe_through_dbms(DB_INSTANCE *instance, SelectDescription &entry,
                                 const VL_QUERYINFO *query);
// Where the clause names a column through the spatial column as a
// qualifier ("<spatial column>." matched without case), or null.
const char *db_check_for_aliased_feature_columns(const char *spatial_column, const char *clause);
