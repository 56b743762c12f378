// The spatial reference row of a raster column's coordinate reference.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"

// The srid of the spatial reference row that matches the coordinate
// reference, a new row when none does (through the layers' package inside
// the caller's transaction when `in_transaction`, else committed). Those
// rows belong to layer storage, which is not built yet: -83.
int32_t db_raster_column_srid(DB_INSTANCE *instance, const VL_COORDREF *coordref,
                              int32_t in_transaction, int32_t *srid);
