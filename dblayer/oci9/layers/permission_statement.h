// GRANT and REVOKE statements on the objects of layers and tables.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Runs a GRANT or REVOKE in the caller's transaction. 0 (also for any
// failure when `ignore_errors` is set); 1749 (a grant to oneself) as it
// comes; -25 no such object or no right; -9 no such user or role; -105
// nothing to revoke; -51 with the Oracle error recorded.
int32_t db_execute_permission_stmt(DB_INSTANCE *instance, const char *sql, int32_t ignore_errors);
