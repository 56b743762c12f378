// A layer's grid index (or its Oracle Spatial column's index) built again
// for new grid sizes, falling back to the stored index and, failing that,
// to load-only mode.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/layers/layer_change.h"
#include "vlm_layerinfo.h"

// While it works the stored definition is marked load-only. 0 with
// *has_index for the new sizes. A failure puts the stored index and
// definition back and commits them, or, when the stored index cannot be
// built either, leaves the layer in load-only mode (committed, *has_index
// 0); either way the failed step's status is returned (recorded).
VL_ERROR_CODE layer_rebuild_spatial_index(Server_Connection *conn, LayerChange &change,
                                          const VL_LAYERINFO &stored, const VL_LAYERINFO &layer,
                                          int32_t *has_index);
