// What the direct inserts of version and state rows share.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// The result of a failed prepare: -69 when the link to the database is
// gone (recorded), else the prepare's status after the log line.
int32_t db_direct_insert_prepare_failed(DB_INSTANCE *instance, int32_t status, const char *line);
