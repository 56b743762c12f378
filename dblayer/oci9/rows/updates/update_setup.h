// What both update preparations set up.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"

struct DB_STREAM;

// The raster column of a registered raster table among the named columns,
// with the update privilege, and its tile insert prepared and bound. 0
// (also without one); the look-up's and the preparation's failures.
int32_t db_update_raster_setup(DB_STREAM *stream, const VL_REGINFO *registration,
                               int16_t column_count, const char *const *column_names);
