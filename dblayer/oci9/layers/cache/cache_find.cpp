// Look-ups in the layers cache, and the re-read of a slot whose layer
// changed since it was filled.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/cache/layer_access.h"
#include "layers/cache/layers_cache.h"
#include "layers/layer_times.h"
#include "layers/records/layer_read.h"

namespace
{

template <std::size_t N> void copy_text(char (&field)[N], const char *text)
{
  std::snprintf(field, N, "%s", text);
}

bool is_stale(DB_INSTANCE *instance, int32_t slot)
{
  const LayersCache &cache = instance->layers_cache;
  return cache.change_times[slot] !=
         static_cast<uint32_t>(db_layer_get_TLM(instance, cache.slots[slot]->layer_id));
}

// Reads one layer into the cache and computes the privileges of the slot
// that took it.
int32_t refresh(DB_INSTANCE *instance, DB_STREAM *stream, const std::string &sql,
                LayerNameBinds *binds, int32_t mode)
{
  VL_LAYERINFO *slot = nullptr;
  if (int32_t status = db_layer_get_info(instance, stream, sql.c_str(), &slot, binds, mode, 1);
      status != 0) {
    return status;
  }
  return slot ? db_access_info_get(instance, stream, &slot) : 0;
}

// Reads the layer of a slot's four names again, in place.
int32_t db_layer_cache_refresh_by_name(DB_INSTANCE *instance, DB_STREAM *stream,
                                       const VL_LAYERINFO &layer)
{
  LayerNameBinds binds{};
  std::string sql = db_layer_read_head();
  if (layer.database[0] != '\0') {
    sql += " AND ly.database_name = :database_name";
    binds.bind_database = 1;
    copy_text(binds.database, layer.database);
  }
  sql += " AND ly.table_name = :table_name AND spatial_column = :column_name";
  binds.bind_table = binds.bind_column = 1;
  copy_text(binds.table, layer.table);
  copy_text(binds.column, layer.spatial_column);
  if (layer.owner[0] != '\0') {
    sql += " AND ly.owner = :owner_name";
    binds.bind_owner = 1;
    copy_text(binds.owner, layer.owner);
  }
  return refresh(instance, stream, sql, &binds, DB_LAYER_CACHE_UPDATE);
}

bool equal_names(DB_INSTANCE *instance, const char *a, const char *b)
{
  return db_compare_names(instance, a, b) == 0;
}

// The first slot in use that satisfies `matches`, checked by `check`.
template <typename Match, typename Check>
int32_t find(DB_INSTANCE *instance, Match matches, Check check, int32_t *found)
{
  const LayersCache &cache = instance->layers_cache;
  for (int32_t i = 0; i < cache.count; ++i) {
    const VL_LAYERINFO &slot = *cache.slots[i];
    if (slot.layer_id == DB_LAYER_SLOT_HOLE || !matches(slot))
      continue;
    if (int32_t status = check(i); status != 0)
      return status;
    *found = i;
    return DB_LAYER_CACHED;
  }
  return DB_LAYER_NOT_CACHED;
}

} // namespace

int32_t db_layer_cache_refresh(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                               int32_t mode)
{
  LayerNameBinds binds{};
  binds.bind_layer_id = 1;
  binds.layer_id = layer_id;
  return refresh(instance, stream,
                 std::string(db_layer_read_head()) + " AND ly.layer_id = :layer_id", &binds, mode);
}

int32_t db_layer_cache_check_by_id(DB_INSTANCE *instance, DB_STREAM *stream, int32_t slot)
{
  if (!is_stale(instance, slot))
    return 0;
  return db_layer_cache_refresh(instance, stream, instance->layers_cache.slots[slot]->layer_id,
                                DB_LAYER_CACHE_UPDATE);
}

int32_t db_layer_cache_check_by_name(DB_INSTANCE *instance, DB_STREAM *stream, int32_t slot)
{
  if (!is_stale(instance, slot))
    return 0;
  return db_layer_cache_refresh_by_name(instance, stream, *instance->layers_cache.slots[slot]);
}

int32_t db_layer_cache_find(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                            int32_t *slot)
{
  return find(
      instance,
      [&](const VL_LAYERINFO &layer) {
        return layer.layer_id == record->layer_id ||
               (equal_names(instance, layer.database, record->database) &&
                equal_names(instance, layer.owner, record->owner) &&
                equal_names(instance, layer.table, record->table) &&
                equal_names(instance, layer.spatial_column, record->spatial_column));
      },
      [&](int32_t i) { return db_layer_cache_check_by_id(instance, stream, i); }, slot);
}

int32_t db_layer_cache_find_by_id(DB_INSTANCE *instance, DB_STREAM *stream, int32_t layer_id,
                                  VL_LAYERINFO **layer)
{
  int32_t slot = -1;
  const int32_t status = find(
      instance, [&](const VL_LAYERINFO &cached) { return cached.layer_id == layer_id; },
      [&](int32_t i) { return db_layer_cache_check_by_id(instance, stream, i); }, &slot);
  if (status == DB_LAYER_CACHED)
    *layer = instance->layers_cache.slots[slot];
  return status;
}

int32_t db_layer_cache_find_by_name(DB_INSTANCE *instance, DB_STREAM *stream, const char *database,
                                    const char *owner, const char *table, const char *column,
                                    VL_LAYERINFO **layer)
{
  int32_t slot = -1;
  const int32_t status = find(
      instance,
      [&](const VL_LAYERINFO &cached) {
        return equal_names(instance, cached.database, database) &&
               (owner[0] == '\0' || equal_names(instance, cached.owner, owner)) &&
               equal_names(instance, cached.table, table) &&
               (column[0] == '\0' || equal_names(instance, cached.spatial_column, column));
      },
      [&](int32_t i) { return db_layer_cache_check_by_name(instance, stream, i); }, &slot);
  if (status == DB_LAYER_CACHED)
    *layer = instance->layers_cache.slots[slot];
  return status;
}
