// The layers cache's storage: creation, growth by blocks, free slots and
// release.
#include "layers/cache/layers_cache.h"

#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "gk_coordref.h"
#include "layers/records/layer_fill_state.h"
#include "layers/records/layer_record_copy.h"
#include "vlm_dbserver_config.h"

namespace
{

void free_record(VL_LAYERINFO *record)
{
  if (record == nullptr)
    return;
  GkCoordRefFree(record->coordref);
  std::free(record);
}

// One empty record with its own coordinate reference and text buffer.
int32_t allocate_record(VL_LAYERINFO **out)
{
  auto *record = static_cast<VL_LAYERINFO *>(std::calloc(1, sizeof(VL_LAYERINFO)));
  if (record == nullptr)
    return -12;
  std::memcpy(record->tag, "LaY", sizeof record->tag);
  if (int32_t status = db_layer_record_ensure_coordref(record); status != 0) {
    free_record(record);
    return status;
  }
  *out = record;
  return 0;
}

// Allocates the records of the empty slots of [from, to); the first
// failure, with the records already made left in their slots (a later
// growth completes the block).
int32_t allocate_records(VL_LAYERINFO **slots, int32_t from, int32_t to)
{
  for (int32_t i = from; i < to; ++i) {
    if (slots[i] != nullptr)
      continue;
    if (int32_t status = allocate_record(&slots[i]); status != 0)
      return status;
  }
  return 0;
}

void free_cache(LayersCache *cache)
{
  if (cache->slots != nullptr) {
    for (int32_t i = 0; i < cache->capacity; ++i)
      free_record(cache->slots[i]);
  }
  std::free(cache->slots);
  std::free(cache->change_times);
  *cache = LayersCache{};
}

} // namespace

int32_t db_layers_cache_create(DB_INSTANCE *instance, int32_t slot_count)
{
  db_instance_keep_release(instance, DB_PART_LAYERS_CACHE, db_free_layers_cache);
  LayersCache *cache = &instance->layers_cache;
  free_cache(cache);
  db_layer_fill_state_free(instance);
  LayersCache made{};
  made.capacity = slot_count < DB_LAYERS_CACHE_BLOCK ? DB_LAYERS_CACHE_BLOCK : slot_count;
  made.slots = static_cast<VL_LAYERINFO **>(std::calloc(made.capacity, sizeof(VL_LAYERINFO *)));
  made.change_times = static_cast<uint32_t *>(std::calloc(DB_LAYERS_CACHE_BLOCK, sizeof(uint32_t)));
  if (made.slots == nullptr || made.change_times == nullptr) {
    free_cache(&made);
    return -12;
  }
  if (int32_t status = allocate_records(made.slots, 0, DB_LAYERS_CACHE_BLOCK); status != 0) {
    free_cache(&made);
    return status;
  }
  made.blocks = 1;
  *cache = made;
  return 0;
}

void db_free_layers_cache(DB_INSTANCE *instance)
{
  free_cache(&instance->layers_cache);
}

namespace
{

// The instance's initialisation makes the cache when the server
// configuration gives it slots.
int32_t make_configured_cache(DB_INSTANCE *instance)
{
  const int32_t slots = VL_SERVERINFO_LAYERS_CACHE_SIZE(instance->server_info);
  return slots != 0 ? db_layers_cache_create(instance, slots) : 0;
}

[[maybe_unused]] const bool kept_part =
    db_instance_keep_make(DB_PART_LAYERS_CACHE, make_configured_cache);

} // namespace

int32_t db_layers_cache_grow(DB_INSTANCE *instance)
{
  LayersCache &cache = instance->layers_cache;
  const int32_t allocated = cache.blocks * DB_LAYERS_CACHE_BLOCK;
  const int32_t total = allocated + DB_LAYERS_CACHE_BLOCK;
  if (total > cache.capacity) {
    auto *slots =
        static_cast<VL_LAYERINFO **>(std::realloc(cache.slots, total * sizeof(VL_LAYERINFO *)));
    if (slots == nullptr)
      return -12;
    std::memset(slots + cache.capacity, 0, (total - cache.capacity) * sizeof(VL_LAYERINFO *));
    cache.slots = slots;
    cache.capacity = total;
  }
  auto *times = static_cast<uint32_t *>(std::realloc(cache.change_times, total * sizeof(uint32_t)));
  if (times == nullptr)
    return -12;
  std::memset(times + allocated, 0, DB_LAYERS_CACHE_BLOCK * sizeof(uint32_t));
  cache.change_times = times;
  if (int32_t status = allocate_records(cache.slots, allocated, total); status != 0)
    return status;
  ++cache.blocks;
  return 0;
}

int32_t db_layer_cache_get_free_slot(DB_INSTANCE *instance, int32_t *slot)
{
  LayersCache &cache = instance->layers_cache;
  if (cache.slots == nullptr || cache.blocks == 0)
    return -1;
  for (int32_t i = 0; i < cache.count; ++i) {
    if (cache.slots[i]->layer_id == DB_LAYER_SLOT_HOLE) {
      *slot = i;
      return 0;
    }
  }
  if (cache.count == cache.blocks * DB_LAYERS_CACHE_BLOCK) {
    if (int32_t status = db_layers_cache_grow(instance); status != 0)
      return status;
  }
  *slot = cache.count;
  return 0;
}
