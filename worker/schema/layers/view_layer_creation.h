// The view layer of a view that shows a layer's spatial column.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"

// Makes the view layer of `view` ("[owner.]view", made by the caller) over
// the base layer: a definition copied from the base layer's with the
// user as owner, the view as table, `column` as spatial column and the
// view-layer flag 0x20000000; views of the base layer's storage tables
// (none for an Oracle Spatial layer), the grants, the layer flag of the
// view's registration. A failed step takes back the earlier ones. 0; -20
// and other look-up failures of the base layer; -16 no layer number left;
// the failure of the step.
VL_ERROR_CODE layer_view_create(Server_Connection *conn, const char *view, const char *column,
                                int32_t base_layer_id);
