// The head sets of the connection's fetch buffer pools, filled once per
// connection by the first stream that needs them.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

struct DB_STREAM;

// Fills the empty head of the attribute pool with a buffer of the stream's
// attribute_bytes and clears its pending bit; a filled head is left alone.
// 0; -12.
int32_t db_buffer_attr_initialize(DB_INSTANCE *instance, DB_STREAM *stream);
// The heads of the spatial pools for the stream's layer kind. The feature
// buffers of layers are not built yet: -83.
int32_t db_buffer_spatial_initialize(DB_INSTANCE *instance, DB_STREAM *stream);
