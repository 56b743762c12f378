// The connection's band scan (DB_rasterband_first, DB_rasterband_next):
// one statement kept prepared for a raster column and a kind of filter
// (all bands, or those of one raster) from its first use until a failure
// or the connection's close.
#pragma once

#include <stdint.h>

#include "tables/rasters/raster_statement.h"

struct RasterBandScan {
  explicit RasterBandScan(DB_INSTANCE *instance) : statement(instance) {}
  RasterStatement statement;
  int32_t rastercolumn_id = 0; // what the statement was prepared for
  bool by_raster = false;      // ... and whether it filters by raster
  int32_t raster_id = 0;       // the filter bound to :raster_id
  int32_t prepares = 0;        // statements prepared since the scan was made
};

// Frees the connection's band scan, if any.
void db_rasterband_scan_free(DB_INSTANCE *instance);
