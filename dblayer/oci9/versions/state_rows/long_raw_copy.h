// LONG RAW values, which a set-based copy cannot carry: the test of a
// column's type and the copy of values row by row.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// True when the database keeps the table's column as LONG RAW; false also
// when the column cannot be described.
bool db_column_is_long_raw(DB_INSTANCE *instance, const char *table, const char *column);

// For every row of `select` (the LONG RAW value, then the row id), writes
// the value into that row of `table` (among those meeting `condition`, SQL
// of this code, when given); null values are left as they stand.
// Values come in pieces into one buffer that grows by 1 MiB as they need.
// Inside the caller's transaction. 0; -12; a failed prepare's status; -51
// with the Oracle error recorded.
int32_t db_copy_long_raw_values(DB_INSTANCE *instance, const char *table, const char *column,
                                const char *row_id_column, const char *select,
                                const char *condition = nullptr);
