// Indexes made from a column list and a storage clause of the storage
// keywords.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// CREATE INDEX index ON table(columns...) [storage]. Index and table are
// "name" or "owner.name" and the columns Oracle identifiers, the storage
// clause one clause (-66 otherwise: no statement runs). 0; -63 when the
// name is taken or the column list is already indexed; -12; -51 (logged as
// a debug line) for any other database error.
int32_t db_table_create_index_by_config_string(DB_INSTANCE *instance, const char *table,
                                               const char *const *columns, int32_t count,
                                               const char *index, const char *storage);
