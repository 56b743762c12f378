// A new UUID in a column of every row of a table that has no row-id
// column, the rows found by ROWID.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// table "owner.name" and column are plain identifiers the caller checked.
// Runs in the caller's transaction. 0; -13; -51 (recorded); the
// generator's failure.
int32_t db_fill_uuids_by_rowid(DB_INSTANCE *instance, const char *table, const char *column);
