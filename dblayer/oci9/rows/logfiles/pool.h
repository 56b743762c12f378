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
