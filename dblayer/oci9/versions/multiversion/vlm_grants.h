// Grants to VLM, the administrator whose packages and triggers work on a
// multiversioned table's objects.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Runs "GRANT <privileges> ON <object> TO VLM" once, committed. 0 also
// when the connected user is VLM; -66 for an object name that is not
// plain; -37 for a missing object; -51 (logged, recorded) otherwise.
int32_t db_grant_to_vlm(DB_INSTANCE *instance, const char *object, const char *privileges);
// SELECT, DELETE, UPDATE and INSERT on the object.
int32_t S_grant_all_privileges_to_vlm(DB_INSTANCE *instance, const char *object);
