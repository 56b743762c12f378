// The row-id pipe of a registration: ranges offered by one worker and
// taken by another, through held cursors; and its missing row-id sequence
// made.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// Takes the next range from the pipe without waiting: 0 with it; -450 when
// the pipe is empty; -51 (recorded) or a package status.
int32_t S_rowid_range_from_pipe(DB_INSTANCE *instance, int32_t registration_id, uint32_t *start,
                                uint32_t *count);

// Creates the missing row-id sequence `name` of a table the connected user
// owns, to start above its highest row id and at its minimum id at least
// (increment and cache by the allocation mode). 0 also when another
// process created it first; -400 for another owner's table.
int32_t db_rowid_sequence_create(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                 const char *name);
