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
// The heads of the spatial pools for the stream's layer kind: for the
// binary kinds the feature and spatial-index heads, sized for the stream's
// array size and shape point bytes; for the Oracle Spatial kinds the object
// head, with one geometry fetch object per row of the array size. Other
// kinds have no pooled sets (0). 0; -12; -20 without a layer; the type
// look-up's status.
int32_t db_buffer_spatial_initialize(DB_INSTANCE *instance, DB_STREAM *stream);
