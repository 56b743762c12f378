// Records entered into the layers cache, rewritten in place and removed.
#include <cstdint>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/cache/layer_access.h"
#include "layers/cache/layers_cache.h"
#include "layers/layer_times.h"
#include "layers/records/layer_read.h"
#include "layers/records/layer_record_copy.h"

namespace
{

bool same_names(DB_INSTANCE *instance, const VL_LAYERINFO &a, const VL_LAYERINFO &b)
{
  return db_compare_names(instance, a.database, b.database) == 0 &&
         db_compare_names(instance, a.owner, b.owner) == 0 &&
         db_compare_names(instance, a.table, b.table) == 0 &&
         db_compare_names(instance, a.spatial_column, b.spatial_column) == 0;
}

// Fills a slot from a record whose privileges are known, and stamps it
// with the layer's time of last change.
void fill_slot(DB_INSTANCE *instance, int32_t slot, const VL_LAYERINFO &record)
{
  LayersCache &cache = instance->layers_cache;
  VL_LAYERINFO *target = cache.slots[slot];
  db_layer_record_copy(target, &record);
  target->privileges = record.privileges;
  cache.change_times[slot] = static_cast<uint32_t>(db_layer_get_TLM(instance, record.layer_id));
}

// The slot that holds the record's layer, or a free one filled with it
// (counted in *entered).
int32_t db_layer_cache_insert(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                              int16_t *entered, int32_t *slot)
{
  if (db_layer_cache_find(instance, stream, record, slot) == DB_LAYER_CACHED)
    return 0;
  if (int32_t status = db_layer_cache_get_free_slot(instance, slot); status != 0)
    return status;
  // The privileges are worked out on a copy, so that a refusal leaves the
  // free slot as it was.
  VL_LAYERINFO with_privileges = *record;
  VL_LAYERINFO *layer = &with_privileges;
  if (int32_t status = db_access_info_get(instance, stream, &layer); status != 0)
    return status;
  fill_slot(instance, *slot, with_privileges);
  LayersCache &cache = instance->layers_cache;
  if (*slot >= cache.count)
    cache.count = *slot + 1;
  if (entered && *entered < INT16_MAX)
    ++*entered;
  return 0;
}

// The slot whose four names, or whose id and creation date, are the
// record's; -1 for none.
int32_t db_layer_cache_update_slot(DB_INSTANCE *instance, const VL_LAYERINFO *record)
{
  const LayersCache &cache = instance->layers_cache;
  for (int32_t i = 0; i < cache.count; ++i) {
    const VL_LAYERINFO &slot = *cache.slots[i];
    if (same_names(instance, slot, *record) ||
        (slot.layer_id == record->layer_id && slot.cdate == record->cdate)) {
      fill_slot(instance, i, *record);
      return i;
    }
  }
  return -1;
}

void db_layer_cache_clear_slot(VL_LAYERINFO *slot)
{
  VL_COORDREF *coordref = slot->coordref;
  coordref->falseX = coordref->falseY = coordref->falseZ = coordref->falseM = 0;
  coordref->xyUnits = coordref->zUnits = coordref->mUnits = 1;
  coordref->srid = 0;
  coordref->precisionFlags = GK_PRECISION_BASIC;
  coordref->rangeFlags = 0;
  coordref->text[0] = '\0';
  db_coordref_derive_steps(coordref);

  char tag[sizeof slot->tag];
  std::memcpy(tag, slot->tag, sizeof tag);
  *slot = VL_LAYERINFO{};
  std::memcpy(slot->tag, tag, sizeof tag);
  slot->coordref = coordref;
  slot->layer_id = DB_LAYER_SLOT_HOLE;
  slot->minimum_id = 1;
}

} // namespace

int32_t db_layer_cache_add(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                           int16_t *entered)
{
  int32_t slot = -1;
  if (int32_t status = db_layer_cache_insert(instance, stream, record, entered, &slot);
      status != 0) {
    return status;
  }
  if (stream)
    stream->layer = instance->layers_cache.slots[slot];
  return 0;
}

int32_t db_layer_cache_copy(DB_INSTANCE *instance, DB_STREAM *stream, const VL_LAYERINFO *record,
                            VL_LAYERINFO **out, int32_t mode)
{
  *out = nullptr;
  LayersCache &cache = instance->layers_cache;
  if (cache.slots == nullptr)
    return -1;
  int32_t slot = -1;
  if (mode == DB_LAYER_CACHE_INSERT) {
    if (int32_t status = db_layer_cache_insert(instance, stream, record, nullptr, &slot);
        status != 0) {
      return status;
    }
  } else {
    slot = db_layer_cache_update_slot(instance, record);
  }
  if (slot >= 0)
    *out = cache.slots[slot];
  return 0;
}

void db_remove_cached_layer(DB_INSTANCE *instance, int32_t layer_id)
{
  LayersCache &cache = instance->layers_cache;
  for (int32_t i = 0; i < cache.count; ++i) {
    if (cache.slots[i]->layer_id != layer_id)
      continue;
    db_layer_cache_clear_slot(cache.slots[i]);
    cache.change_times[i] = 0;
    if (i == cache.count - 1)
      cache.count = i;
    return;
  }
}
