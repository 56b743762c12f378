// The view layers built on a layer, directly or through other view layers.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"

// Their ids breadth first into *ids (malloc'ed, the caller frees it; null
// for none). 0; -12; a failed look-up's status (nothing handed out).
VL_ERROR_CODE view_layer_collect_ids(Server_Connection *conn, int32_t layer_id, int32_t *count,
                                     int32_t **ids);
