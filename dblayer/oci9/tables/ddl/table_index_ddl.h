// Indexes made for the indexes of another table.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// CREATE INDEX index on table (column) with the keyword's A_INDEX_SHAPE
// clause: the spatial column's index of an adds table. The statuses of
// DB_table_create_index.
int32_t db_create_adds_table_shape_index(DB_INSTANCE *instance, const char *table,
                                         const char *index, const char *column,
                                         const char *keyword);

// True for a column list of identifiers joined by commas (blanks around a
// name allowed).
bool db_is_ddl_column_list(const char *columns);
