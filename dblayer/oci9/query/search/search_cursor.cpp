// The search statement from the connection's spatial query cursor cache: a
// cached cursor of the same query is lent to the stream for its run, else
// the text is prepared in a new cursor or, when the cache cannot keep one,
// in the stream's own statement.
#include <new>

#include "core/cache/cursor_cache.h"
#include "core/cache/spatial_cursor_cache.h"
#include "core/instance.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/search_text/search_text.h"
#include "query/search/search_run.h"
#include "query/search/search_setup.h"

namespace
{

constexpr int32_t kMultiversioned = 8;

int32_t fill_key(DB_STREAM *stream, SpatialQueryKey &key)
{
  key.layer_id = stream->layer->layer_id;
  key.query_plan = stream->query_plan;
  key.registration_flags = db_search_names(stream).versioned ? kMultiversioned : 0;
  key.state_filter_kind = stream->state_filter ? stream->state_filter->kind : -1;
  key.auto_log = stream->auto_log.on;
  key.auto_log_position = stream->row_id_position;
  const VL_QUERYINFO *info = stream->query_info;
  try {
    if (info) {
      for (int32_t i = 0; i < info->num_columns; ++i)
        key.column_names.emplace_back(info->columns[i] ? info->columns[i] : "");
      if (info->construct && info->construct->where)
        key.where_clause = info->construct->where;
    }
    key.sql = stream->sql->text;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  return 0;
}

} // namespace

int32_t db_prepare_search_statement(DB_STREAM *stream)
{
  DB_SDA *own = &stream->search.statement;
  DB_SEARCH_RUN *run = stream->search.run;
  DB_INSTANCE *instance = stream->instance;
  if (!run)
    return db_stream_prepare_stmt(stream, own, stream->sql->text);
  db_search_give_back_statement(stream);
  CursorCache &cache = instance->cursor_cache;
  if (cache.spatial_state & DB_SPATIAL_NOT_SET_UP) {
    if (int32_t status = db_cache_spatial_initialize(instance); status != 0)
      return status;
  }
  SpatialCacheRequest request;
  if (int32_t status = fill_key(stream, request.key); status != 0)
    return status;
  SpatialCursor *cursor = nullptr;
  if (db_cache_spatial_scan_by_id(instance, request, &cursor) != 0) {
    DB_SDA *statement = nullptr;
    if (int32_t status = db_cache_spatial_add_cursor(stream, request, own, &statement, &cursor);
        status != 0) {
      return status;
    }
  }
  if (cursor) {
    db_sda_free(own);
    db_cache_spatial_lend(cursor, own, &run->cursor);
  }
  return 0;
}

void db_search_give_back_statement(DB_STREAM *stream)
{
  DB_SEARCH_RUN *run = stream->search.run;
  if (!run)
    return;
  // The fetch arrays point into the defines, which leave the run here.
  db_cache_detach_attr_arrays(stream);
  AttributeDefines &defines = run->attribute_defines;
  db_cache_attr_defines_give_back(stream->instance, defines);
  if (run->cursor) {
    // Only a run that reached its end knows the attribute statement is
    // still the one it prepared or borrowed.
    db_cache_spatial_give_back_attribute(run->cursor,
                                         run->status == -4 ? &stream->attribute : nullptr,
                                         db_search_attribute_arrays(*run));
    db_cache_spatial_give_back(run->cursor, &stream->search.statement);
  }
  // Defines the cursor did not take back end with the run, and so does the
  // statement defined into them.
  if (defines.defined_columns > 0) {
    if (defines.statement && stream->attribute.stmt == defines.statement) {
      db_sda_free(&stream->attribute);
      db_sda_init(stream->instance, &stream->attribute);
    }
    db_cache_attr_defines_clear(stream->instance, defines);
  }
}
