// Rows of the auxiliary table: one object of a band by type.
#pragma once

#include <stdint.h>

#include "tables/raster_tables/raster_table_names.h"
#include "tables/rasters/raster_statement.h"
#include "vlm_dbinstance.h"

// Stores the object as one insert-or-update of (rasterband_id, type),
// inside the current transaction. 0, or -51 (recorded) with the log line
// (which takes the Oracle number) written.
int32_t db_band_object_store(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names,
                             int32_t rasterband_id, int32_t type, const void *bytes,
                             int32_t length, const char *error_line);

// Prepares the read of one object of (rasterband_id, type) with its binds;
// the caller defines the object column and executes.
int32_t db_band_object_select(RasterStatement &statement, const DB_RASTER_TABLE_NAMES &names,
                              int32_t *rasterband_id, int32_t *type);
