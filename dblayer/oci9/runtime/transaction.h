// Transaction helpers of the DBMS layer's own code.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Rolls back and, when that succeeded, calls the worker's rollback
// callback; the OCI result.
int32_t db_rollback_and_notify(DB_INSTANCE *instance);
// 1 while a user transaction is open.
int32_t db_is_user_trans(const DB_INSTANCE *instance);
// Counts a buffered write; 1 when the autocommit interval is reached.
int32_t db_auto_commit_buffers(DB_INSTANCE *instance);
