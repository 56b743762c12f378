// The points-only cursors: the statement of a points-only fetch kept per
// layer in the connection's cursor cache.
#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/stream/stream.h"

int32_t db_cache_ptsonly_scan_by_id(DB_STREAM *stream, int32_t layer_id, int32_t *index)
{
  CursorCache &cache = stream->instance->cursor_cache;
  *index = -1;
  int32_t result = -1;
  for (int32_t i = cache.points_only_taken - 1; i >= 0; --i) {
    PointsOnlyCursor &slot = cache.points_only[i];
    if (slot.layer_id != layer_id)
      continue;
    if (slot.active) {
      ++slot.hits;
      ++cache.points_only_hits;
      *index = i;
      result = 0;
    } else {
      *index = -1;
      result = -1;
    }
  }
  return result;
}

int32_t db_cache_ptsonly_add_by_id(DB_STREAM *stream, int32_t layer_id, int32_t *index)
{
  CursorCache &cache = stream->instance->cursor_cache;
  *index = -1;
  for (int32_t i = 0; i < cache.points_only_capacity && i < DB_POINTS_ONLY_CAPACITY; ++i) {
    PointsOnlyCursor &slot = cache.points_only[i];
    if (slot.layer_id != 0)
      continue;
    slot.layer_id = layer_id;
    *index = i;
    ++cache.points_only_used;
    ++cache.points_only_taken;
    ++cache.points_only_misses;
    ++cache.cursors_used;
    return 0;
  }
  return -1;
}
