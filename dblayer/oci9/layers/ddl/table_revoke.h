// The lower half of revoking table privileges, and what a user was granted
// on a table.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// REVOKE of exactly the mask's privileges (see DB_table_revoke_access).
int32_t db_table_revoke_access(DB_INSTANCE *instance, const char *table, int32_t mask,
                               const char *user);
// The privileges granted to grantee on "[owner.]table" (the current user
// by default): 30 for the owner of an existing table (-37 when missing).
// 0, -37 or -51 (recorded).
int32_t db_table_get_granted_permissions(DB_INSTANCE *instance, const char *grantee,
                                         const char *table, int32_t *mask);
// What the owner of a table holds on it: 30 when the table exists, else
// -37 (-51 recorded when the catalog cannot be read).
int32_t db_table_owner_permissions(DB_INSTANCE *instance, const char *owner, const char *table,
                                   int32_t *mask);
// Rows of ALL_CATALOG for owner and table, in a held cursor: 0 or -51
// (recorded).
int32_t db_table_all_catalog_count(DB_INSTANCE *instance, const char *owner, const char *table,
                                   int32_t *count);
