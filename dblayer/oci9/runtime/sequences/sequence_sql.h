// The statement that creates a sequence.
#pragma once

#include <stdint.h>

#include "core/sql_string.h"

// Appends "CREATE SEQUENCE" with its clauses to sql, a line each: the
// increment, the start, MAXVALUE unless the maximum has all bits set,
// CYCLE or NOCYCLE, then NOCACHE for cache 1, nothing for -1, else CACHE
// with the size. 0, -12 or -250.
int32_t db_sequence_build_create(SQLstring *sql, const char *name, uint32_t start,
                                 int32_t increment, uint32_t maximum, int32_t cycle, int32_t cache);
