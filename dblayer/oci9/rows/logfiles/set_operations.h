// Counts and set operations of log files, each one statement run by the
// database: no id passes through the worker.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"

// Distinct ids of a log file through the connection's held count of the
// owner's shared table, or of a session table: 0, -12, -51 (recorded), a
// failed prepare's status. A count prepared for another owner or table is
// prepared anew.
int32_t db_log_count_shared_ids(DB_INSTANCE *instance, const char *owner, int32_t data_id,
                                int32_t *count);
int32_t db_log_count_session_ids(DB_INSTANCE *instance, const char *owner,
                                 const char *session_table, int32_t data_id, int32_t *count);
