// The connection user's privileges on one table: an owner's four, the ANY
// TABLE privileges, and the grants received (answered by an open layer
// scan while it holds layers).
#pragma once

#include <stdint.h>

#include "core/instance/table_access_record.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"

// The privilege word (DB_PRIVILEGE_ bits) of the current user on
// "[owner.]table" (the user is the default owner). 0; -25 when it would be
// 0; -66 for a name whose owner or table is no plain identifier (before any
// SQL); -51 logged and recorded on the instance and the stream.
int32_t db_get_access_info_table(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                 int32_t *privileges);
// Releases the statement the reader keeps prepared between calls.
void db_get_access_info_clear(DB_INSTANCE *instance);
