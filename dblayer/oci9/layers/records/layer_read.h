// The read of one layer row into a layer record.
#pragma once

#include <stdint.h>

#include "layers/records/layer_rows.h"
#include "vlm_dbinstance.h"
#include "vlm_dbstream.h"
#include "vlm_layerinfo.h"

// Modes of db_layer_cache_copy: enter a new record (or use the slot that
// holds the layer), or rewrite the slot that holds it.
constexpr int32_t DB_LAYER_CACHE_UPDATE = 0;
constexpr int32_t DB_LAYER_CACHE_INSERT = 1;

// Reads the first row of `sql` (db_layer_read_head and a filter) with the
// names of `binds` (or none). With into_cache the row goes to the layers
// cache in `mode` and *out points to its slot (null when an update finds
// none); without, the row fills the record *out points to, which keeps its
// tag, its privileges and its coordinate reference object. 0; -20 "Layer
// not found"; -25 when the layers table cannot be read (ORA-942, logged);
// -51 with the Oracle error recorded on the stream (when given) and the
// instance; the prepare's status; the cache's status.
int32_t db_layer_get_info(DB_INSTANCE *instance, DB_STREAM *stream, const char *sql,
                          VL_LAYERINFO **out, LayerNameBinds *binds, int32_t mode,
                          int32_t into_cache);
