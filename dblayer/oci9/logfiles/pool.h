// Id tables a connection keeps for its session log files, and the pool
// tables VLM.VLM_logpool_<n> lent to connections through the server
// package vlm.logfile_util.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Descriptors of the open-logfile list not marked closed whose log file
// lives in the session table; counting stops at 2. 0.
int32_t db_log_count_session_sharers(DB_INSTANCE *instance, int32_t *count);
// Empties a pool table (its full name "VLM.VLM_logpool_<n>") through the
// package: 0; the package's status (code + 20000, extended code 0) or -51
// (extended code the Oracle code) with "Error executing stored procedure
// vlm.logfile_util.logpool_tab_trunc"; -51 when the block fails (recorded).
int32_t db_logpool_truncate_table(DB_INSTANCE *instance, const char *table);
// A pool table for the connection: *table_id its number, 0 when the pool
// is off, none is free, or the last miss was less than 10 seconds ago (then
// nothing is asked). The package's status as db_logpool_truncate_table.
int32_t db_logpool_get_id(DB_INSTANCE *instance, int32_t *table_id);
// Gives a pool table back (its holder cleared).
int32_t db_logpool_release_id(DB_INSTANCE *instance, int32_t table_id);

struct DB_LOGFILE_CONFIG;

// Brings the pool to `size` tables: tables above it that no live connection
// holds are dropped with their catalogue rows, missing numbers are made.
// Stops at the first failure: 0, -12, -51 (recorded), a creation's status.
int32_t db_update_logfile_pool(DB_INSTANCE *instance, int32_t size);
// 1 when a live connection holds the pool table, 0 when none, -51.
int32_t db_logpool_id_in_use(DB_INSTANCE *instance, int32_t table_id);
// The catalogue row of a pool table; the table, its indexes, row and grants.
int32_t db_logfile_pool_delete_by_id(DB_INSTANCE *instance, int32_t table_id);
int32_t db_logfile_pool_create_by_id(DB_INSTANCE *instance, int32_t table_id,
                                     const DB_LOGFILE_CONFIG *config);
// Sets MINSTANDALONELOGS, MAXSTANDALONELOGS, LOGFILEPOOLSIZE and
// ALLOWSESSIONLOGFILE of VLM.SERVER_CONFIG to 0; always 0.
int32_t db_set_log_svrconfig(DB_INSTANCE *instance);
