// Where a session log file of the current user keeps its ids: a standalone
// table (its own or from the pool), the connection's session table (its
// own or from the pool), or the owner's shared table; and the optimizer
// hints that name the chosen table's indexes.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"

// Sets flag 0x10 or 0x20 (with the pool table id when one was lent), or
// *shared to 1. A failed creation lowers the connection's allowance for
// good and is returned (with the fallback set).
int32_t db_log_choose_id_table(DB_INSTANCE *instance, VL_LOGINFO *loginfo, int32_t *shared);
// The current user's session table, and its next standalone table (the
// serial counted up first). 0; -288 (the failed step in the error log);
// -51 (recorded); the status of reading the storage keyword.
int32_t db_log_create_session_table(DB_INSTANCE *instance);
int32_t db_log_create_standalone_table(DB_INSTANCE *instance);

// "INDEX(table index) ..." for queries over the log file's ids; empty when
// the connection keeps logs in tables of their own and this one is in the
// shared table. The table and index names alone (which: 1 the first index,
// else the second). Outputs of DB_QUALIFIED_NAME_SIZE * 4 bytes (hint) and
// DB_QUALIFIED_NAME_SIZE bytes.
void db_make_logfile_data_index_hint(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, char *hint);
void db_make_logdata_table_for_index_hint(DB_INSTANCE *instance, const VL_LOGINFO *loginfo,
                                          char *table);
void db_make_logdata_index_for_index_hint(DB_INSTANCE *instance, const VL_LOGINFO *loginfo,
                                          int32_t which, char *index);
