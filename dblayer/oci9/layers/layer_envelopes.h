// Extents of a layer's shapes, merged into an envelope the caller passes in.
//
// Layers are not stored yet: both answer -83.
#pragma once

#include <stdint.h>

#include "gk_types.h"
#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"
#include "vlm_query_records.h"

struct StateFilter;

// The extent of the listed features.
int32_t DB_envelope_get_by_fids(DB_INSTANCE *instance, const VL_LAYERINFO *layer, int32_t count,
                                const int32_t *feature_ids, VL_ENVELOPE *envelope);
// The extent of the shapes of the rows the construct selects, read in the
// filter's state (a cleared filter reads without one).
int32_t DB_layer_calculate_envelope(DB_INSTANCE *instance, const VL_LAYERINFO *layer,
                                    const VL_SQL_CONSTRUCT *construct, const StateFilter *filter,
                                    VL_ENVELOPE *envelope);
