// The time of last change of a layer's definition.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// Seconds since 1970 of the layer's last definition change as the worker's
// callback knows it; the current time without a callback.
int32_t db_layer_get_TLM(DB_INSTANCE *instance, int32_t layer_id);
