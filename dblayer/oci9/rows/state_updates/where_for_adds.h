// A caller's where clause of a registered table turned to the adds table.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// Upper-cases the heap text *where in place and makes every reference to
// the registration's table (database.owner.table, owner.table or table,
// followed by '.') a reference to the adds table named `adds_table`
// ("owner.A<id>"). The text grows (it may move) when the result is longer.
// 0 or -12 (the text then upper-cased only).
int32_t db_qualify_where_for_adds(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  char **where, const char *adds_table);
