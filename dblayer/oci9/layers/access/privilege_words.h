// Privilege words: the bits of privilege names, and the feature tables
// named in grants.
#pragma once

#include <stdint.h>

#include "vlm_dbtables.h"

constexpr int32_t DB_PRIVILEGE_ALL =
    DB_PRIVILEGE_SELECT | DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;

// The bit of "SELECT", "UPDATE", "INSERT" or "DELETE" (exactly so); 0 for
// any other name.
int32_t db_privilege_bit(const char *name);
// The layer id of a feature table's name, "F" or "f" and digits only (no
// owner); -1 for any other name.
int32_t db_feature_table_layer_id(const char *table);
