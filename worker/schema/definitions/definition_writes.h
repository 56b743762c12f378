// The steps every definition writer shares: names folded on the writer's
// copy of a record, the storage keyword in the client's code page, and the
// end of a write.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"

namespace definitions
{

// "The VLM hub has lost its DBMS connection": the writers of layers and
// registrations return it at once, without their further steps.
constexpr VL_ERROR_CODE kConnectionLost = -69;

// Upper-cases a name field of `width` bytes in place through the
// connection's code page when the DBMS folds names (always, here).
void fold_name(Server_Connection *conn, char *field, int32_t width);

// Converts the copy's storage keyword (32 bytes) to the client's code page
// when the connection converts.
void convert_keyword(Server_Connection *conn, char *keyword);

// The end of a write: unless the status is -1008, a worker running inside
// its client's process takes the instance lock again, and a failure leaves
// the instance's extended error in the connection's record. The status.
VL_ERROR_CODE finish_write(Server_Connection *conn, VL_ERROR_CODE status);

} // namespace definitions
