// Questions to the connection's layers cache that read no database.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// 1 when a cached layer has that database (when given), owner, table and
// spatial column (exact comparisons of parsed, upper-case names); else 0.
int32_t db_is_table_cached(DB_INSTANCE *instance, const char *database, const char *owner,
                           const char *table, const char *column);
