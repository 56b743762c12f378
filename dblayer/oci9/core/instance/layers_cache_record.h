// What a connection keeps in its DB_INSTANCE for the cache of layer records
// (layers/cache/layers_cache.h, which makes, grows and frees it).
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"

// Records are allocated in blocks of five.
constexpr int32_t DB_LAYERS_CACHE_BLOCK = 5;

struct LayersCache {
  int32_t count;          // slots in use: the highest used index plus one
  VL_LAYERINFO **slots;   // capacity entries, the first blocks * 5 allocated
  int32_t capacity;       // entries of slots
  int32_t blocks;         // blocks of five records allocated
  uint32_t *change_times; // per allocated record: the layer's time of last change when filled
};
