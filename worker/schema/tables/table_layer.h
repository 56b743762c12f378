// The layer of a business table that is dropped or emptied with it.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_layerinfo.h"

namespace tables
{

// Checked before the table changes, so that a layer that cannot go keeps
// its table too: -25 unless the user owns the layer or is the
// administrator.
VL_ERROR_CODE check_layer_removable(Server_Connection *conn, const VL_LAYERINFO &layer);

// Drops the layer's view layers, storage and definition (drop) or empties it and
// restarts its feature ids at its minimum id, under the exclusive layer
// lock and in the update transaction. -21 while a stream of the
// connection uses it; -251 when emptying a view layer.
VL_ERROR_CODE remove_table_layer(Server_Connection *conn, const VL_LAYERINFO &layer, bool drop);

} // namespace tables
