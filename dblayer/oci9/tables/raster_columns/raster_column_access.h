// The privileges a user holds on a raster column.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"

// Sets the record's privilege mask (2 SELECT, 4 UPDATE, 8 INSERT, 16
// DELETE): all four for the owner of the business table, else what the
// user holds on both the business table and the raster column's block
// table. 0; -25 without SELECT; the privilege reader's failure.
int32_t db_rastercolumn_get_access(DB_INSTANCE *instance, const char *user,
                                   VL_RASCOLINFO *raster_column);
