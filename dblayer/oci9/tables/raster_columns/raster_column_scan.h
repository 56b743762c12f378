// The connection's scan of every raster column (DB_rastercolumn_first and
// DB_rastercolumn_next), kept prepared from its first use until a failure
// or the connection's close.
#pragma once

#include "vlm_dbinstance.h"

// Frees the connection's scan statement, if any.
void db_rastercolumn_scan_free(DB_INSTANCE *instance);
