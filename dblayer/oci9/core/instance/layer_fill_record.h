// What a connection keeps in its DB_INSTANCE for the layer reads of its
// queries (layers/records/layer_fill_state.h).
#pragma once

#include <stdint.h>

#include "core/instance/layer_fetch_record.h"

// The fetch arrays of the cache fill (eight rows, allocated at the first
// fill and kept until the instance closes), and whether the fill's scratch
// record holds a coordinate reference not freed yet.
struct LayerFillState {
  LayerFetchArrays arrays;
  int32_t arrays_allocated;
  int32_t coordref_allocated;
};
