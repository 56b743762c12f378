#include "layers/cache/layers_cache_lookup.h"

#include <cstring>

#include "core/instance.h"

int32_t db_is_table_cached(DB_INSTANCE *instance, const char *database, const char *owner,
                           const char *table, const char *column)
{
  const LayersCache &cache = instance->layers_cache;
  for (int32_t i = 0; i < cache.count && cache.slots; ++i) {
    const VL_LAYERINFO *layer = cache.slots[i];
    if (!layer || layer->layer_id <= 0)
      continue;
    if (database && std::strcmp(layer->database, database) != 0)
      continue;
    if (std::strcmp(layer->owner, owner) == 0 && std::strcmp(layer->table, table) == 0 &&
        std::strcmp(layer->spatial_column, column) == 0) {
      return 1;
    }
  }
  return 0;
}
