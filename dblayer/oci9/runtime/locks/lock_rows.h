// Shared pieces of the lock row operations.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Runs a block that takes :vlm_id alone on a statement of its own.
int32_t db_lock_delete_user(DB_INSTANCE *instance, const char *block, const char *message,
                            int32_t vlm_id);
