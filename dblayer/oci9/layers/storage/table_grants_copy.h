// The grants made on a table copied onto a table the system makes for it.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Grants on target (the connected user's) what each grantee was granted on
// source by the connected user; a grantee holding UPDATE also gets INSERT
// and DELETE. 0; a failed grant's status; -51 (recorded).
int32_t db_layer_copy_table_grants(DB_INSTANCE *instance, const char *source, const char *target);
