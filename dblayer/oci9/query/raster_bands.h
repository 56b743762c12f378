// The band records of a row's raster, read into the caller's raster value.
#pragma once

#include <stdint.h>

struct DB_STREAM;
struct VL_ROW_RASTER;

// Replaces the value's bands by those of the raster (in band id order) of
// the stream's raster column, the band array grown as needed; a raster id
// below 1 has none. 0; -12; the band scan's failure.
int32_t db_copy_raster_bands(DB_STREAM *stream, int32_t raster_id, VL_ROW_RASTER *raster);
