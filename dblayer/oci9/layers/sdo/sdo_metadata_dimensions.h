// The dimensions of a layer's metadata record, decided without SQL.
#pragma once

#include <stdint.h>

#include "dbtune/layer_config.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_layerinfo.h"

// x and y from the keyword's bounds (not for geodetic layers), else from the
// layer's envelope (coordref_bounds 0) or its coordinate reference's range;
// geodetic layers -180..180 and -90..90. A 3D layer adds z ("DEFAULT_3D"
// unless named), a measured one m ("M" unless named), from the coordinate
// reference (the layer's z and m extent without one). Tolerances: the
// keyword's, else 0.0000005 without a configured srid or for a geodetic
// layer before release code 10, else 0.001. A null config is one that sets
// nothing.
void db_sdo_metadata_dimensions(const VL_LAYERINFO *layer, const DB_LAYER_CONFIG *config,
                                int32_t coordref_bounds, bool geodetic, int32_t release,
                                DB_SDO_METADATA *metadata);
