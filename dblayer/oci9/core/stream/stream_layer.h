// The layer a stream works on.
#pragma once

#include "vlm_layerinfo.h"

struct DB_STREAM;

// Makes the layer (a record of the layers cache) the stream's, with copies
// of its owner, table and spatial column and the name of the table that
// holds its shapes.
void db_stream_take_layer(DB_STREAM *stream, VL_LAYERINFO *layer);
