// The column through which the rows of a registered table are addressed.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// Writes into column (DB_COLUMN_NAME_SIZE bytes): the row-id column of a
// registration whose row ids the system keeps; a user-kept row-id column
// when it is a 16- or 32-bit integer or a 38-digit number; else the layer's
// spatial column; else the raster column. 0; -186 when the table has none
// of them; the failure of a describe or of the layer or raster column
// look-up.
int32_t DB_registered_table_get_row_query_column(DB_INSTANCE *instance,
                                                 const VL_REGINFO *registration, char *column);
