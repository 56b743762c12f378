// Creation and release of the connection's layers cache.
#include "query/layers_cache.h"

#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "gk_coordref.h"
#include "vlm_error.h"

namespace
{

void free_record(VL_LAYERINFO *record)
{
  if (record == nullptr)
    return;
  if (record->coordref != nullptr)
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
  if (int32_t status = GkCoordRefCreate(&record->coordref); status != GK_SUCCESS) {
    record->coordref = nullptr;
    free_record(record);
    return VLS_map_shape_error_to_vlm(status);
  }
  record->coordref->text = static_cast<char *>(std::calloc(1, DB_LAYER_COORDSYS_TEXT_SIZE));
  if (record->coordref->text == nullptr) {
    free_record(record);
    return -12;
  }
  *out = record;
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
  LayersCache *cache = &instance->layers_cache;
  free_cache(cache);
  LayersCache made{};
  made.capacity = slot_count < DB_LAYERS_CACHE_BLOCK ? DB_LAYERS_CACHE_BLOCK : slot_count;
  made.slots = static_cast<VL_LAYERINFO **>(std::calloc(made.capacity, sizeof(VL_LAYERINFO *)));
  made.change_times = static_cast<uint32_t *>(std::calloc(DB_LAYERS_CACHE_BLOCK, sizeof(uint32_t)));
  if (made.slots == nullptr || made.change_times == nullptr) {
    free_cache(&made);
    return -12;
  }
  for (int32_t i = 0; i < DB_LAYERS_CACHE_BLOCK; ++i) {
    if (int32_t status = allocate_record(&made.slots[i]); status != 0) {
      free_cache(&made);
      return status;
    }
  }
  made.blocks = 1;
  *cache = made;
  return 0;
}

void db_free_layers_cache(DB_INSTANCE *instance)
{
  free_cache(&instance->layers_cache);
}
