// Loading one server package file: one CREATE OR REPLACE statement,
// optionally ended by a line "/".
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Runs the statement of the file (logged on failure, in its own
// transaction). 0; -79 when the file cannot be read; -12 without memory;
// the statement's failure (an Oracle number or -51).
int32_t db_package_file_load(DB_INSTANCE *instance, const char *path);
