// Calls of the server package vlm.xml_util. A procedure that fails with a
// product status s raises the application error -20000 + s; the block
// hands that code back in :sql_code (a block that does not set it on
// success keeps the 0 it was given).
#pragma once

#include <stdint.h>

#include "core/package_call.h"

// Runs a prepared block whose outputs are bound: -51 with the Oracle error
// recorded when the block itself failed; else the status of :sql_code: 0,
// the product status of -20998 to -20001 (extended error 0), or -51 with
// the code as extended error. A package failure sets the connection's
// error texts ("Error executing stored procedure <procedure>" and the
// package's text) and logs them.
int32_t db_xml_package_execute(DB_SDA *statement, DB_PACKAGE_OUTPUTS *outputs,
                               const char *procedure);
// Prepares the block, binds the inputs in order and the outputs, runs it
// once and frees it. The prepare's status, -51 for a failed bind, else as
// db_xml_package_execute.
int32_t db_xml_package_call(DB_INSTANCE *instance, const char *block, const DB_PACKAGE_BIND *inputs,
                            int32_t count, const char *procedure);
