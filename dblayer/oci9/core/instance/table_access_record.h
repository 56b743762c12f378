// What a connection keeps in its DB_INSTANCE for the reader of the user's
// privileges on one table (layers/access/table_access.h).
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_dbnames.h"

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
