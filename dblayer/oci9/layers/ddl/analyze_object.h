// ANALYZE of one table or index, which other parts of the layer run after
// building tables.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

constexpr int16_t DB_STATS_COMPUTE = 1;
constexpr int16_t DB_STATS_ESTIMATE = 2;

// ANALYZE TABLE (kind non-zero) or INDEX (kind 0) of "[owner.]name"
// (default_owner when unqualified) with COMPUTE (mode 1) or ESTIMATE
// STATISTICS. 0; -37 no such table; -64 no such index; -25 no right; -66
// a name that cannot go into SQL; -51 (recorded).
int32_t db_table_analyze_schema_object(DB_INSTANCE *instance, int32_t kind,
                                       const char *default_owner, const char *name, int16_t mode);
