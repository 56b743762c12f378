// A system table made by one logged CREATE and a committed, logged grant
// to PUBLIC, each failure reported with its own line.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"

// The failing statement's status, after the line "<failure head><status>\n";
// 0 when both ran.
int32_t db_create_and_grant(DB_INSTANCE *instance, const std::string &create, const char *grant,
                            const char *create_failure, const char *grant_failure);
