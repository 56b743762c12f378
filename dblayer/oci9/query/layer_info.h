// Layers of the connection's layers cache, looked up by their table.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

struct DB_STREAM;

// The layer of "[owner.]table" (default_owner when unqualified) and,
// when given, its spatial column, read into the cache when missing; *layer
// points into the cache. 0; -20 "Layer not found"; -25 without access.
// The layers cache is not built yet: every table answers -20.
int32_t DB_layer_get_info_by_table_name(DB_INSTANCE *instance, DB_STREAM *stream, const char *table,
                                        const char *spatial_column, const char *default_owner,
                                        VL_LAYERINFO **layer);
// The layer of an id, read into the cache when missing; *layer points into
// the cache. 0; -20 "Layer not found". Every id answers -20 until layers
// are stored.
int32_t DB_layer_get_info(DB_INSTANCE *instance, int32_t layer_id, VL_LAYERINFO **layer);
