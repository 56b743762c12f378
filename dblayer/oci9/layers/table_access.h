// The connection user's privileges on one table, as the layers' storage
// reads them (with the ANY TABLE privileges and a layer scan's privilege
// words). Not built yet: the reader answers -83.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

struct DB_STREAM;

// The privilege word (2 SELECT, 4 UPDATE, 8 INSERT, 16 DELETE) of the
// current user on "[owner.]table": 0; -25 when it would be 0.
int32_t db_get_access_info_table(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                 int32_t *privileges);
// Releases the statement the reader keeps prepared between calls.
void db_get_access_info_clear(DB_INSTANCE *instance);
