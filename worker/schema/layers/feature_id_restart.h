// A layer's feature ids started again after its minimum id.
#pragma once

#include "main/server_connection.h"
#include "vlm_layerinfo.h"

// Forgets the ids handed out and makes the next one the layer's minimum
// id. 0, or the per-process cache's failure.
VL_ERROR_CODE layer_restart_feature_ids(Server_Connection *conn, const VL_LAYERINFO &layer);
