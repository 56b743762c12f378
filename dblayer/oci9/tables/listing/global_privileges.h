// The ANY TABLE system privileges of the connected user, granted directly
// or through roles, as a privilege mask.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Reads the mask: 2 SELECT ANY TABLE, 4 UPDATE, 8 INSERT, 16 DELETE. 0;
// -51 (logged and recorded).
int32_t db_get_global_privileges(DB_INSTANCE *instance, int32_t *mask);
// The mask read on the connection's first need and kept for its life.
int32_t db_global_privileges(DB_INSTANCE *instance, int32_t *mask);
