// The row-id pipe of a registration: ranges offered by one worker and
// taken by another, through held cursors.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Takes the next range from the pipe without waiting: 0 with it; -450 when
// the pipe is empty; -51 (recorded) or a package status.
int32_t S_rowid_range_from_pipe(DB_INSTANCE *instance, int32_t registration_id, uint32_t *start,
                                uint32_t *count);
