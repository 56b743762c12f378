#include "core/cache/buffer_pool_heads.h"

#include <algorithm>
#include <cstdlib>

#include "core/cache/buffer_pools.h"
#include "core/cache/object_buffer_sets.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/stream/stream.h"

int32_t db_buffer_attr_initialize(DB_INSTANCE *instance, DB_STREAM *stream)
{
  CursorCache &cache = instance->cursor_cache;
  AttributeBufferSet *head = cache.attribute_pool;
  if (!head || head->size != 0)
    return 0;
  const int32_t size = stream->spec.attribute_bytes > 0 ? stream->spec.attribute_bytes : 0;
  std::free(head->buffer);
  head->buffer = std::calloc(static_cast<size_t>(size > 0 ? size : 1), 1);
  if (!head->buffer)
    return -12;
  head->size = size;
  cache.pool_pending &= ~DB_POOL_ATTRIBUTE_PENDING;
  return 0;
}

int32_t db_buffer_spatial_initialize(DB_INSTANCE *instance, DB_STREAM *stream)
{
  if (!stream->layer)
    return -20;
  const int32_t kind = db_layer_storage_kind_of(stream->layer->eflags);
  const int32_t rows = std::clamp(stream->spec.max_array_size, 1, DB_MAX_ARRAY_SIZE);
  if (kind == DB_LAYER_STORAGE_BINARY || kind == DB_LAYER_STORAGE_WKB ||
      kind == DB_LAYER_STORAGE_BLOB) {
    return db_buffer_fill_grid_heads(instance, rows, stream->spec.shape_point_bytes);
  }
  if (kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_TOPOLOGY)
    return db_buffer_fill_object_head(instance, rows);
  return 0;
}
