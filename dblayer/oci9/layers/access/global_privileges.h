// The ANY TABLE privileges of the connected user, held directly or
// through a role.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// *privileges: the bit of each of SELECT, UPDATE, INSERT and DELETE ANY
// TABLE the user holds (0 for none). 0; -51 (logged, recorded).
int32_t db_get_global_privileges(DB_INSTANCE *instance, int32_t *privileges);
// The same word, read once per connection and kept.
int32_t db_global_privileges_once(DB_INSTANCE *instance, int32_t *privileges);
