// The steps the database operations share.
#ifndef VLM_CONNECTION_DATABASE_NAMES_H
#define VLM_CONNECTION_DATABASE_NAMES_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <stdint.h>

namespace database
{

// Request 28: *count names in a heap array (NULL for none); the
// connection's three names are taken from it when it knows none. 0; -65;
// -10; -13; the worker's status.
VL_ERROR_CODE read_list(VL_CONNECTION *connection, int32_t dbms, int32_t *count, char ***names);

} // namespace database

#endif
