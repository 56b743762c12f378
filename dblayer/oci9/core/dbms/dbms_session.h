// Per-connection properties of the database: the SQL trace switch and the
// accessors of the instance's connection id and SQL string pool.
#pragma once

#include <stdint.h>

#include "core/sql_string.h"
#include "vlm_dbinstance.h"

// Switches the session's SQL trace on or off and logs the outcome; 0.
int32_t db_analyze_sql(DB_INSTANCE *instance, int32_t on);
// The instance's pool of SQL texts (its first entry).
void db_get_string_pool_handle(DB_INSTANCE *instance, SQLstringPoolEntry **handle);
// Stores the connection id (used in log-file table names).
void db_set_vlm_id(DB_INSTANCE *instance, int32_t id);
