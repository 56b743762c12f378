// The tiles of a band as the band and raster deletes reach them.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_raster_records.h"

// Deletes the band's tiles of every stored level, slice by slice. 0 or -51.
int32_t db_rasterband_delete_data(DB_INSTANCE *instance, const VL_RASBANDINFO *band);
