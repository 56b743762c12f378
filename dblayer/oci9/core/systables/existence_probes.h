// The probes with which the tests of the system tables tell a missing
// table from a missing column, and the set-up hint for a missing object.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_table_records.h"

// Runs "SELECT column FROM object" in describe-only mode ("*" for the
// table alone; a sequence's CURRVAL counts as there before its first use).
// 0; -37 no table; -38 no column; -51 for any other failure, recorded.
// Clears the extended error first.
int32_t S_instance_object_exists(DB_INSTANCE *instance, const char *column, const char *object);
// Runs "SELECT column FROM table" once without fetching, prepared as client
// SQL of a stream: 0; -37 no table; -38 no column; -25 no privilege; -51.
int32_t S_instance_column_exists(DB_INSTANCE *instance, const char *column, const char *table);
// Describes the first select-list item of a query prepared as client SQL:
// 0 with *column filled; -37, -38 or another status of the description.
int32_t S_instance_describe_column(DB_INSTANCE *instance, const char *sql, VL_COLUMN_DEF *column);
// Logs that an object of the system tables is missing and that the set-up
// must run.
void S_instance_setup_hint(const char *object, VLS_ERROR_LOG *log);
