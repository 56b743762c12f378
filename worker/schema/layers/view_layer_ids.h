// The view layers built on a layer, directly or through other view layers.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"

// Their ids breadth first into *ids (malloc'ed, the caller frees it; null
// for none). 0; -12; a failed look-up's status (nothing handed out).
VL_ERROR_CODE view_layer_collect_ids(Server_Connection *conn, int32_t layer_id, int32_t *count,
                                     int32_t **ids);

// Drops the views of every view layer built on the layer and deletes their
// definitions; with `unregister` their tables' registrations lose the layer.
// A view layer the user may not read is passed over (logged). 0; -20 for a
// definition already gone; the first other failure (recorded).
VL_ERROR_CODE view_layers_remove(Server_Connection *conn, int32_t layer_id, int32_t unregister);
