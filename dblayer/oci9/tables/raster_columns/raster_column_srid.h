// The spatial reference row of a raster column's coordinate reference.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"

// The srid of the spatial reference row that matches the coordinate
// reference by text, a new row when none does: through the layers' package
// when `in_transaction`, else by plain SQL under a lock of the table. Either
// way the row belongs to the caller's transaction. 0; the status of the
// match, lock or insert.
int32_t db_raster_column_srid(DB_INSTANCE *instance, VL_COORDREF *coordref,
                              int32_t in_transaction, int32_t *srid);
