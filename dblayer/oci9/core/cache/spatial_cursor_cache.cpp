#include "core/cache/spatial_cursor_cache.h"

#include <new>
#include <strings.h>
#include <utility>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/stream/stream.h"

namespace
{

bool same_names(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size() || strcasecmp(a[i].c_str(), b[i].c_str()) != 0)
      return false;
  }
  return true;
}

// The context the statement runs under.
bool same_context(const SpatialQueryKey &a, const SpatialQueryKey &b)
{
  return a.registration_flags == b.registration_flags &&
         a.state_filter_kind == b.state_filter_kind && a.auto_log == b.auto_log;
}

bool same_query(const SpatialQueryKey &a, const SpatialQueryKey &b)
{
  if (a.query_plan != b.query_plan || !same_context(a, b))
    return false;
  // Plans without an attribute cursor select no attribute columns.
  const bool attributes =
      a.query_plan != DB_SPATIAL_PLAN_FEATURES && a.query_plan != DB_SPATIAL_PLAN_INDEX;
  if (attributes && (!same_names(a.column_names, b.column_names) ||
                     a.where_clause != b.where_clause)) {
    return false;
  }
  return a.sql == b.sql;
}

SpatialIndexEntry *entry_of_layer(CursorCache &cache, int32_t layer_id)
{
  for (int32_t i = cache.spatial_entries_in_use - 1; i >= 0; --i) {
    if (cache.spatial_index[i].layer_id == layer_id)
      return &cache.spatial_index[i];
  }
  return nullptr;
}

// The text prepared in the stream's own statement: the query runs uncached.
int32_t prepare_own(DB_STREAM *stream, SpatialCacheRequest &request, DB_SDA *own,
                    DB_SDA **statement)
{
  const int32_t status = db_stream_prepare_stmt(stream, own, request.key.sql.c_str());
  if (status != 0)
    return status;
  *statement = own;
  return 0;
}

// Prepares the request's text in the cursor's statement with the counts of
// the stream's own.
int32_t prepare_cursor(DB_STREAM *stream, SpatialCursor *cursor, SpatialCacheRequest &request,
                       const DB_SDA *own)
{
  db_sda_free(&cursor->statement);
  db_sda_init(stream->instance, &cursor->statement);
  cursor->statement.binds_requested = own->binds_requested;
  cursor->statement.defines_requested = own->defines_requested;
  try {
    cursor->key = request.key;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  cursor->prepared = 0;
  const int32_t status =
      db_stream_prepare_stmt(stream, &cursor->statement, cursor->key.sql.c_str());
  if (status != 0)
    return status;
  cursor->prepared = 1;
  return 0;
}

} // namespace

int32_t db_cache_spatial_initialize(DB_INSTANCE *instance)
{
  CursorCache &cache = instance->cursor_cache;
  if (cache.spatial_index)
    return 0;
  cache.spatial_index = new (std::nothrow) SpatialIndexEntry[DB_SPATIAL_INDEX_ENTRIES];
  if (!cache.spatial_index)
    return -12;
  for (int32_t i = 0; i < DB_SPATIAL_INDEX_ENTRIES; ++i) {
    cache.spatial_index[i].first = new (std::nothrow) SpatialCursor;
    if (!cache.spatial_index[i].first) {
      for (int32_t k = 0; k < i; ++k)
        delete cache.spatial_index[k].first;
      delete[] cache.spatial_index;
      cache.spatial_index = nullptr;
      return -12;
    }
    db_sda_init(instance, &cache.spatial_index[i].first->statement);
  }
  cache.spatial_index_count = DB_SPATIAL_INDEX_ENTRIES;
  cache.spatial_state = (cache.spatial_state & ~DB_SPATIAL_NOT_SET_UP) | DB_SPATIAL_SET_UP;
  return 0;
}

int32_t db_cache_spatial_scan_by_id(DB_INSTANCE *instance, SpatialCacheRequest &request,
                                    SpatialCursor **found)
{
  CursorCache &cache = instance->cursor_cache;
  *found = nullptr;
  if (cache.cursors_used >= cache.max_cursors)
    request.uncached = 1;
  if (!cache.spatial_index)
    return -1;
  const SpatialQueryKey &key = request.key;
  const bool plan_only =
      key.query_plan == DB_SPATIAL_PLAN_FEATURES || key.query_plan == DB_SPATIAL_PLAN_INDEX;
  for (int32_t i = cache.spatial_entries_in_use - 1; i >= 0; --i) {
    SpatialIndexEntry &entry = cache.spatial_index[i];
    // Every cursor is compared with its own context: a query under another
    // state than the entry's first cursor finds the cursor made for it.
    if (entry.layer_id != key.layer_id)
      continue;
    SpatialCursor *cursor = entry.first;
    while (cursor && !same_query(cursor->key, key))
      cursor = cursor->next;
    if (!cursor) {
      if (plan_only)
        continue;
      return -1;
    }
    // Never hand out a statement that is not prepared; one lent to another
    // stream leaves this query uncached.
    if (!cursor->prepared)
      return -1;
    if (cursor->holder) {
      request.uncached = 1;
      return -1;
    }
    entry.hits += 1;
    cursor->hits += 1;
    cache.spatial_hits += 1;
    request.uncached = 0;
    *found = cursor;
    return 0;
  }
  return -1;
}

int32_t db_cache_spatial_create(DB_INSTANCE *instance, int32_t index)
{
  CursorCache &cache = instance->cursor_cache;
  SpatialIndexEntry &entry = cache.spatial_index[index];
  SpatialCursor **end = &entry.first;
  while (*end)
    end = &(*end)->next;
  *end = new (std::nothrow) SpatialCursor;
  if (!*end)
    return -12;
  db_sda_init(instance, &(*end)->statement);
  entry.cursor_count += 1;
  cache.spatial_cursors_made += 1;
  cache.cursors_used += 1;
  return 0;
}

int32_t db_cache_spatial_add_cursor(DB_STREAM *stream, SpatialCacheRequest &request, DB_SDA *own,
                                    DB_SDA **statement, SpatialCursor **cursor)
{
  DB_INSTANCE *instance = stream->instance;
  CursorCache &cache = instance->cursor_cache;
  *cursor = nullptr;
  *statement = nullptr;
  if (!cache.spatial_index || cache.cursors_used >= cache.max_cursors - 1 || request.uncached) {
    const int32_t status = prepare_own(stream, request, own, statement);
    if (status == 0)
      cache.spatial_misses += 1;
    return status;
  }
  SpatialCursor *taken = nullptr;
  if (SpatialIndexEntry *entry = entry_of_layer(cache, request.key.layer_id)) {
    // A cursor of this query whose statement a failure left unprepared is
    // prepared again rather than joined by another.
    for (SpatialCursor *c = entry->first; c && !taken; c = c->next) {
      if (!c->prepared && !c->holder && same_query(c->key, request.key))
        taken = c;
    }
    if (!taken) {
      const auto index = static_cast<int32_t>(entry - cache.spatial_index);
      if (int32_t status = db_cache_spatial_create(instance, index); status != 0)
        return status;
      for (taken = entry->first; taken->next; taken = taken->next) {
      }
    }
  } else {
    for (int32_t i = 0; i < cache.spatial_index_count && !taken; ++i) {
      SpatialIndexEntry &free_entry = cache.spatial_index[i];
      if (free_entry.layer_id != 0)
        continue;
      free_entry.layer_id = request.key.layer_id;
      free_entry.cursor_count += 1;
      cache.spatial_cursors_made += 1;
      cache.spatial_entries_in_use += 1;
      cache.cursors_used += 1;
      taken = free_entry.first;
    }
    if (!taken) {
      if (int32_t status = prepare_own(stream, request, own, statement); status != 0)
        return status;
      request.uncached = 1;
      cache.spatial_misses += 1;
      return 0;
    }
  }
  cache.spatial_misses += 1;
  if (int32_t status = prepare_cursor(stream, taken, request, own); status != 0)
    return status;
  *cursor = taken;
  *statement = &taken->statement;
  return 0;
}

void db_cache_spatial_lend(SpatialCursor *cursor, DB_SDA *target, SpatialCursor **holder)
{
  std::swap(cursor->statement, *target);
  cursor->holder = holder;
  *holder = cursor;
}

void db_cache_spatial_give_back(SpatialCursor *cursor, DB_SDA *source)
{
  DB_INSTANCE *instance = source->instance;
  std::swap(cursor->statement, *source);
  db_sda_init(instance, source);
  if (!cursor->statement.stmt)
    cursor->prepared = 0;
  if (cursor->holder)
    *cursor->holder = nullptr;
  cursor->holder = nullptr;
}

namespace
{

void swap_arrays(SpatialCursor *cursor, const SpatialAttributeArrays &arrays)
{
  cursor->attribute_ids.swap(arrays.ids);
  cursor->attribute_row_fids.swap(arrays.row_fids);
  cursor->attribute_row_fid_indicators.swap(arrays.row_fid_indicators);
  std::swap(cursor->attribute_defines, arrays.defines);
}

} // namespace

bool db_cache_spatial_lend_attribute(SpatialCursor *cursor, const std::string &text,
                                     DB_SDA *target, const SpatialAttributeArrays &arrays,
                                     bool *ids_bound)
{
  *ids_bound = false;
  if (!cursor->attribute_prepared || cursor->attribute_lent || cursor->attribute_text != text)
    return false;
  db_sda_free(target);
  std::swap(cursor->attribute, *target);
  cursor->attribute_lent = target->stmt;
  swap_arrays(cursor, arrays);
  *ids_bound = cursor->attribute_ids_bound && arrays.ids.data() == cursor->attribute_ids_bound;
  cursor->attribute_ids_bound = nullptr;
  return true;
}

bool db_cache_spatial_adopt_attribute(SpatialCursor *cursor, const std::string &text,
                                      const DB_SDA *source)
{
  db_sda_free(&cursor->attribute);
  cursor->attribute_prepared = 0;
  // The defines of the statement freed go with it.
  db_cache_attr_defines_clear(source->instance, cursor->attribute_defines);
  try {
    cursor->attribute_text = text;
  } catch (const std::bad_alloc &) {
    return false;
  }
  cursor->attribute_lent = source->stmt;
  cursor->attribute_ids_bound = nullptr;
  return true;
}

void db_cache_spatial_give_back_attribute(SpatialCursor *cursor, DB_SDA *source,
                                          const SpatialAttributeArrays &arrays)
{
  if (!cursor->attribute_lent)
    return;
  const bool same = source && source->stmt == cursor->attribute_lent;
  cursor->attribute_lent = nullptr;
  cursor->attribute_prepared = 0;
  cursor->attribute_ids_bound = nullptr;
  if (!same)
    return;
  DB_INSTANCE *instance = source->instance;
  std::swap(cursor->attribute, *source);
  db_sda_init(instance, source);
  cursor->attribute_prepared = 1;
  swap_arrays(cursor, arrays);
  cursor->attribute_ids_bound = cursor->attribute_ids.empty() ? nullptr : cursor->attribute_ids.data();
}

void db_cache_spatial_free(SpatialCursor *cursor, VLS_ERROR_LOG *log)
{
  VLS_print_vlmerr(log, 0, "Cursor Hits: %d\n", cursor->hits);
  db_sda_free(&cursor->statement);
  db_sda_free(&cursor->attribute);
  cursor->attribute_prepared = 0;
  cursor->attribute_ids_bound = nullptr;
  cursor->attribute_defines = AttributeDefines{};
  cursor->hits = 0;
  cursor->prepared = 0;
  cursor->key = SpatialQueryKey{};
}

void db_cache_spatial_close(DB_INSTANCE *instance)
{
  CursorCache &cache = instance->cursor_cache;
  if (!cache.spatial_index)
    return;
  for (int32_t i = 0; i < cache.spatial_index_count; ++i) {
    SpatialIndexEntry &entry = cache.spatial_index[i];
    if (entry.layer_id != 0) {
      VLS_print_vlmerr(instance->log, 1,
                       "Spatial Cursor Index [%d] for Layer_id %d\nNumber of Active Cursors "
                       "(%d)\n\n",
                       i, entry.layer_id, entry.cursor_count);
    }
    while (SpatialCursor *cursor = entry.first) {
      entry.first = cursor->next;
      // A stream still running keeps the statement it holds and frees it
      // itself.
      if (cursor->holder)
        *cursor->holder = nullptr;
      if (entry.layer_id != 0)
        db_cache_spatial_free(cursor, instance->log);
      delete cursor;
    }
  }
  delete[] cache.spatial_index;
  cache.spatial_index = nullptr;
}
