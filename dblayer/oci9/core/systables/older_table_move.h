// The move of a system table of an older release into its current table.
#pragma once

#include <stdint.h>

#include "core/systables/systab_config.h"
#include "vlm_dbinstance.h"

using DB_SYSTAB_CREATE = int32_t (*)(DB_INSTANCE *, const DB_SYSTAB_CONFIG *);

// Reads the storage record of DATA_DICTIONARY (a failure is only logged),
// creates the current table, copies every row of VLM.<older> into
// VLM.<current> and drops the older table; the first failure is returned.
int32_t db_move_older_system_table(DB_INSTANCE *instance, DB_SYSTAB_CREATE create,
                                   const char *current, const char *older);
