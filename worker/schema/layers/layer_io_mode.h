// A layer switched between load-only and normal I/O mode.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_layerinfo.h"

// Reads the stored layer and its table's registration, then drops its
// indexes (load_only 1) or checks the load and builds them again, with the
// record's grid sizes when use_new_grid. The caller writes the mode into
// the definition. 0; -1012 for normal mode without a spatial index; the
// failures (recorded).
VL_ERROR_CODE SV_set_load_only(Server_Connection *conn, const VL_LAYERINFO *layer,
                               int32_t use_new_grid, int32_t load_only);
