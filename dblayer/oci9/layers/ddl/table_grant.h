// The lower halves of the table privilege operations.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Grants exactly the privileges of the mask (DB_table_grant_access adds
// SELECT first); results as DB_table_grant_access's.
int32_t db_table_grant_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                              int32_t grant_option, const char *grantee);
