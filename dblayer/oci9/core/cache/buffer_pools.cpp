#include "core/cache/buffer_pools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"

namespace
{

bool covers(const FeatureBufferSet &set, int32_t rows, int32_t points_size)
{
  return set.rows >= rows && set.points_size >= points_size;
}

// Sizes a set's arrays for `rows` and `points_size`.
int32_t size_feature_set(FeatureBufferSet &set, int32_t rows, int32_t points_size)
{
  try {
    const auto n = static_cast<size_t>(rows);
    for (auto &array : set.int32_arrays)
      array.resize(n);
    for (auto &array : set.int16_arrays)
      array.resize(n);
    for (auto &array : set.uint16_arrays)
      array.resize(n);
    for (auto &array : set.char_arrays)
      array.reserve(n);
    set.points.resize(static_cast<size_t>(points_size));
  } catch (const std::bad_alloc &) {
    return -12;
  }
  set.rows = rows;
  set.points_size = points_size;
  return 0;
}

int32_t fill_spatial_index_set(SpatialIndexBufferSet &set, int32_t rows)
{
  const int32_t size = db_spatial_index_set_size(rows);
  std::free(set.buffer);
  set.size = 0;
  set.buffer = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(size), 1));
  if (!set.buffer)
    return -12;
  set.size = size;
  return 0;
}

} // namespace

int32_t db_spatial_index_set_size(int32_t rows)
{
  const int32_t n = rows > 0 ? rows : 1;
  return (n * DB_SPATIAL_INDEX_ROW_BYTES + 7) / 8 * 8;
}

int32_t db_buffer_make_grid_heads(DB_INSTANCE *instance)
{
  CursorCache &cache = instance->cursor_cache;
  cache.feature_pool = new (std::nothrow) FeatureBufferSet;
  if (!cache.feature_pool)
    return -12;
  cache.spatial_index_pool = new (std::nothrow) SpatialIndexBufferSet;
  return cache.spatial_index_pool ? 0 : -12;
}

int32_t db_feature_set_points(int32_t array_size, int32_t point_bytes)
{
  const int32_t n = array_size > 0 ? array_size : 1;
  const int32_t bytes = point_bytes > 0 ? point_bytes : 0;
  return std::max(bytes, (n + 1) * (bytes / n));
}

int32_t db_buffer_fill_grid_heads(DB_INSTANCE *instance, int32_t array_size, int32_t point_bytes)
{
  CursorCache &cache = instance->cursor_cache;
  if (!cache.feature_pool || !cache.spatial_index_pool)
    return 0;
  const int32_t n = array_size > 0 ? array_size : 1;
  if (cache.feature_pool->rows == 0 && !cache.feature_pool->in_use) {
    if (int32_t status =
            size_feature_set(*cache.feature_pool, n + 1, db_feature_set_points(n, point_bytes));
        status != 0)
      return status;
  }
  if (cache.spatial_index_pool->size == 0 && !cache.spatial_index_pool->in_use) {
    if (int32_t status = fill_spatial_index_set(*cache.spatial_index_pool, n); status != 0)
      return status;
  }
  cache.pool_pending &= ~DB_POOL_FEATURE_PENDING;
  return 0;
}

int32_t db_buffer_take_spatial_index_set(DB_INSTANCE *instance, int32_t rows, uint8_t **buffer)
{
  *buffer = nullptr;
  CursorCache &cache = instance->cursor_cache;
  const int32_t size = db_spatial_index_set_size(rows);
  SpatialIndexBufferSet **link = &cache.spatial_index_pool;
  SpatialIndexBufferSet *set = nullptr;
  for (; *link; link = &(*link)->next) {
    SpatialIndexBufferSet *candidate = *link;
    if (candidate->in_use)
      continue;
    // An empty head is filled for this stream; a filled set must be large
    // enough for its rows.
    if (candidate->size == 0) {
      if (int32_t status = fill_spatial_index_set(*candidate, rows); status != 0)
        return status;
    }
    if (candidate->size >= size) {
      set = candidate;
      break;
    }
  }
  if (!set) {
    set = new (std::nothrow) SpatialIndexBufferSet;
    if (!set)
      return -12;
    *link = set;
    if (int32_t status = fill_spatial_index_set(*set, rows); status != 0)
      return status;
  } else {
    std::memset(set->buffer, 0, static_cast<size_t>(size));
  }
  set->in_use = 1;
  *buffer = set->buffer;
  return 0;
}

void db_buffer_give_back_spatial_index_set(DB_INSTANCE *instance, const void *buffer)
{
  if (!buffer)
    return;
  for (SpatialIndexBufferSet *set = instance->cursor_cache.spatial_index_pool; set;
       set = set->next) {
    if (set->buffer == buffer) {
      set->in_use = 0;
      return;
    }
  }
}

FeatureBufferSet *db_buffer_feature_set_of(DB_INSTANCE *instance, const void *holder)
{
  for (FeatureBufferSet *set = instance->cursor_cache.feature_pool; set; set = set->next) {
    if (set->in_use && set->holder == holder)
      return set;
  }
  return nullptr;
}

FeatureBufferSet *db_buffer_take_feature_set(DB_INSTANCE *instance, const void *holder,
                                             int32_t rows, int32_t points_size)
{
  if (FeatureBufferSet *held = db_buffer_feature_set_of(instance, holder))
    return held;
  FeatureBufferSet **link = &instance->cursor_cache.feature_pool;
  FeatureBufferSet *set = nullptr;
  for (; *link; link = &(*link)->next) {
    FeatureBufferSet *candidate = *link;
    if (candidate->in_use)
      continue;
    // An empty head is sized for this stream; a filled set is taken only
    // when its arrays hold what the stream needs.
    if (candidate->rows == 0 && size_feature_set(*candidate, rows, points_size) != 0)
      return nullptr;
    if (covers(*candidate, rows, points_size)) {
      set = candidate;
      break;
    }
  }
  if (!set) {
    set = new (std::nothrow) FeatureBufferSet;
    if (!set)
      return nullptr;
    *link = set;
    if (size_feature_set(*set, rows, points_size) != 0)
      return nullptr;
  }
  set->in_use = 1;
  set->holder = holder;
  return set;
}

void db_buffer_give_back_feature_set(FeatureBufferSet *set)
{
  if (!set)
    return;
  set->in_use = 0;
  set->holder = nullptr;
}

int32_t db_buffer_free_feature_pool(FeatureBufferSet *&head)
{
  int32_t with_buffers = 0;
  while (FeatureBufferSet *set = head) {
    head = set->next;
    if (set->rows > 0)
      ++with_buffers;
    delete set;
  }
  return with_buffers;
}

int32_t db_buffer_free_spatial_index_pool(SpatialIndexBufferSet *&head)
{
  int32_t with_buffers = 0;
  while (SpatialIndexBufferSet *set = head) {
    head = set->next;
    if (set->size != 0)
      ++with_buffers;
    std::free(set->buffer);
    delete set;
  }
  return with_buffers;
}
