// One DDL statement prepared and executed once, with the Oracle error of a
// failed execution handed back for the caller's own mapping.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"
#include "vlm_dbinstance.h"

// Runs sql once in `mode` (DB_EXEC_DEFAULT or DB_EXEC_RESET). 0; 1 when
// the execution failed, its error in *error; a failed preparation's status
// (recorded by the statement layer).
int32_t db_ddl_execute_once(DB_INSTANCE *instance, const std::string &sql, int32_t mode,
                            DB_ORA_ERROR *error);

// Records the error on the connection with the object's name appended.
void db_ddl_record_error(DB_INSTANCE *instance, const DB_ORA_ERROR &error, const char *name);

// True for "name" or "owner.name" of Oracle identifiers of at most 30
// characters each: the only table, index and view names put into DDL.
bool db_is_ddl_object_name(const char *name);
// True for an Oracle identifier of at most 30 characters.
bool db_is_ddl_identifier(const char *name);
