// The set-up's fill of a new column registry from the tables already
// registered.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// One row per column of every registration, in scan order, each table's
// rows inserted (and committed) before the next is described. 0 when the
// scan ends; the first failure otherwise (a table that cannot be described
// is named in the log).
int32_t db_column_registry_fill(DB_INSTANCE *instance);
