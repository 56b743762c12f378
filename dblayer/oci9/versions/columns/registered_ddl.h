// One statement of a registered table's schema change, run with its Oracle
// error kept for the caller to look at or record.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"

// Runs sql once in `mode`: 0, or the Oracle number of the failure with
// *error filled (the preparation's status when it gave no number).
int32_t db_registered_ddl(DB_INSTANCE *instance, const std::string &sql, int32_t mode,
                          DB_ORA_ERROR *error);
// Records error on the connection (-51, its number as the extended code,
// its text as the first message) and answers -51.
int32_t db_registered_ddl_fail(DB_INSTANCE *instance, const DB_ORA_ERROR &error);
