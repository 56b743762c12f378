// Checks and conversions that handlers make between reading a request and
// calling its operation.
#ifndef WORKER_MAIN_HANDLERS_HANDLER_CHECKS_H
#define WORKER_MAIN_HANDLERS_HANDLER_CHECKS_H

#include <cstdint>
#include <initializer_list>

#include "main/server_connection.h"
#include "vlm_table_records.h"

namespace sv
{

// Size of the configuration keyword field of layers, tables, indexes,
// registrations and raster columns.
constexpr int32_t kKeywordField = 32;

// A configuration keyword read from the client, in the native code page
// when the connection converts.
void keyword_to_native(const Server_Connection *conn, char *keyword);
// DB_check_identifier on each new name in order: the first status that is
// not 0, else 0.
VL_ERROR_CODE check_identifiers(Server_Connection *conn, std::initializer_list<const char *> names);
// -53 "Invalid column data type" for a 64-bit integer column while the
// INT64TYPES setting is off.
VL_ERROR_CODE check_int64_columns(const Server_Connection *conn, const VL_COLUMN_DEF *columns,
                                  int32_t count);

} // namespace sv

#endif
