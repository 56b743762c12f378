// A query of one count(*).
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Runs `sql`, a count(*) with the binds `name` = `value` when a name is
// given, into *count (0 when no row comes back). 0; a failed prepare's
// status; -51 with the database's error recorded, its number in *ora when
// given.
int32_t db_count_rows(DB_INSTANCE *instance, const char *sql, int32_t *count,
                      const char *name = nullptr, const char *value = nullptr,
                      int32_t *ora = nullptr);
