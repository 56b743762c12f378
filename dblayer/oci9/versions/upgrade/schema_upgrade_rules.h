// The values a schema upgrade gives the sequences it makes.
#pragma once

#include <stdint.h>

// The first id of a sequence: past the largest id in use, at the minimum
// id at least.
uint32_t db_upgrade_start_id(uint32_t largest, uint32_t minimum_id);
// The row-id sequence's increment: 1 for the administrator's "TDB_" tables
// (names in any case), 16 for every other table.
int32_t db_upgrade_rowid_increment(const char *owner, const char *table);
