// Counts, duplicate removal, copies and combinations of log files, each
// one statement run by the database: no id passes through the worker.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_loginfo.h"

// Operation codes of DB_log_combine.
enum : int32_t {
  DB_LOG_INTERSECTION = 1,
  DB_LOG_UNION = 2,
  DB_LOG_DIFFERENCE = 3, // the first's rows whose id the second lacks
  DB_LOG_SYMMETRIC_DIFFERENCE = 4,
};

// An id table in a combine statement: its name, whether it has the
// logfile_data_id column, and the data id its log file's rows carry.
struct DB_LOG_SET_TABLE {
  std::string table;
  bool keyed;
  int32_t data_id;
};

// The autonomous block that fills the result's id table from the two
// inputs by the operation; empty for an operation code outside 1 to 4.
std::string db_log_combine_statement(int32_t operation, const DB_LOG_SET_TABLE &result,
                                     const DB_LOG_SET_TABLE &first, const DB_LOG_SET_TABLE &second);

// Distinct ids of a log file through the connection's held count of the
// owner's shared table, or of a session table: 0, -12, -51 (recorded), a
// failed prepare's status. A count prepared for another owner or table is
// prepared anew.
int32_t db_log_count_shared_ids(DB_INSTANCE *instance, const char *owner, int32_t data_id,
                                int32_t *count);
int32_t db_log_count_session_ids(DB_INSTANCE *instance, const char *owner,
                                 const char *session_table, int32_t data_id, int32_t *count);
