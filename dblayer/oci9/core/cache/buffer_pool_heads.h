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
// The heads of the spatial pools for the stream's layer kind: -83. The
// feature, grid index and object fetch arrays belong to each stream's own
// fetch state (layers/fetch, query/search, the SDO section) and are not
// pooled yet.
int32_t db_buffer_spatial_initialize(DB_INSTANCE *instance, DB_STREAM *stream);
