// The Oracle release of the server, read once per connection.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

// The release code of the first release 10 (10.1).
constexpr int32_t DB_RELEASE_10_1 = 13;

// The release code of a version text ("9.2.0.1.0" gives 12); 0 when the
// text names no known release.
int32_t db_dbms_release_code(const char *version);
// Reads the server's version and stores its code in *code: 0 or -51.
int32_t db_get_dbms_release(DB_INSTANCE *instance, int32_t *code);
