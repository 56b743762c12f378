// The connection's cache of layer records. Records are allocated in blocks
// of five, each with its own coordinate reference and coordinate system
// text, and never move once allocated: a stream may keep a pointer to one.
#pragma once

#include <stdint.h>

#include "vlm_layerinfo.h"

struct DB_INSTANCE;

constexpr int32_t DB_LAYERS_CACHE_BLOCK = 5;
constexpr int32_t DB_LAYER_COORDSYS_TEXT_SIZE = 1024;

struct LayersCache {
  int32_t count;          // slots in use: the highest used index plus one
  VL_LAYERINFO **slots;   // capacity entries, the first blocks * 5 allocated
  int32_t capacity;       // entries of slots
  int32_t blocks;         // blocks of five records allocated
  uint32_t *change_times; // per allocated record: the layer's time of last change when filled
};

// Makes the instance's empty cache with room for `slot_count` records (at
// least five), the first five allocated. 0; -12; a failed coordinate
// reference's status. On failure nothing stays allocated.
int32_t db_layers_cache_create(DB_INSTANCE *instance, int32_t slot_count);
// Frees every record with its coordinate reference and the cache's arrays.
void db_free_layers_cache(DB_INSTANCE *instance);
