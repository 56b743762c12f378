// One DML or PL/SQL text executed once, alone or with 32-bit binds, with
// the mapping of its Oracle error; the rollback after a failed step.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <utility>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"

// Runs the statement once in `mode` (DB_EXEC_COMMIT or DB_EXEC_DEFAULT).
// 0, or the Oracle error in *error (its number 0 on success).
int32_t db_state_rows_run(DB_INSTANCE *instance, const char *sql, int32_t mode,
                          DB_ORA_ERROR *error);
// The status of a failed statement: Oracle 942 -37, 1031 -25; any other
// error is recorded on the connection (-51 with the Oracle number and text)
// and gives -51.
int32_t db_state_rows_failure(DB_INSTANCE *instance, const DB_ORA_ERROR &error);

// Runs the statement once inside the current transaction with each name
// bound to its 32-bit value. 0, or the Oracle error in *error; a failed
// prepare or bind is returned as its status with *error cleared.
int32_t db_state_rows_run_bound(DB_INSTANCE *instance, const char *sql,
                                std::initializer_list<std::pair<const char *, int32_t>> binds,
                                DB_ORA_ERROR *error);
// Logs `message` (a format of the table, the state and the Oracle code)
// and maps the error as db_state_rows_failure.
int32_t db_state_rows_step_failure(DB_INSTANCE *instance, const char *message, const char *table,
                                   int32_t state, const DB_ORA_ERROR &error);

// Rolls the caller's transaction back after a failed step, keeping the
// error record of that step; returns `status`.
int32_t db_state_rows_rollback(DB_INSTANCE *instance, int32_t status);

// Executes the text once in `mode`; failures as db_state_rows_failure,
// those other than 942 and 1031 logged with the statement and `context`.
int32_t S_execute_dmlsql(DB_INSTANCE *instance, const char *sql, int32_t mode, const char *context);
