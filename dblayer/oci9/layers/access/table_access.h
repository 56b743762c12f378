// The connection user's privileges on one table: an owner's four, the ANY
// TABLE privileges, and the grants received (answered by an open layer
// scan while it holds layers).
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"
#include "vlm_dbnames.h"
#include "vlm_dbstream.h"

constexpr int32_t DB_PRIVILEGE_NAME_SIZE = 31;

// What the connection keeps for the reader: the statement of grants on one
// table, prepared at its first use and kept until cleared, with its bind
// and fetch buffers, and the user's ANY TABLE privileges once read.
struct LayerAccessState {
  DB_SDA statement;
  int32_t prepared;
  char owner[DB_OWNER_NAME_SIZE];
  char table[DB_TABLE_NAME_SIZE];
  char privileges[4][DB_PRIVILEGE_NAME_SIZE];
  int32_t global_privileges;
  int32_t global_loaded;
};

// The privilege word (DB_PRIVILEGE_ bits) of the current user on
// "[owner.]table" (the user is the default owner). 0; -25 when it would be
// 0; -66 for a name whose owner or table is no plain identifier (before any
// SQL); -51 logged and recorded on the instance and the stream.
int32_t db_get_access_info_table(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                 int32_t *privileges);
// Releases the statement the reader keeps prepared between calls.
void db_get_access_info_clear(DB_INSTANCE *instance);
