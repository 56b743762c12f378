// A layer query whose rows the spatial filters test without a search and
// without the shape column: rebuilt with the feature table joined, so that
// each row brings its shape behind the caller's columns.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/stream/stream.h"
#include "layers/layer_storage.h"
#include "query/filters/feature_fetch.h"
#include "query/filters/hidden_columns.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"

namespace
{

// The column arrays grown to `count` entries and the one a row-id column
// may add behind them, the new entries zeroed.
template <typename T> bool grow(T *&array, int32_t from, int32_t count)
{
  auto *grown = static_cast<T *>(std::realloc(array, static_cast<size_t>(count + 1) * sizeof(T)));
  if (!grown)
    return false;
  std::memset(static_cast<void *>(grown + from), 0, static_cast<size_t>(count + 1 - from) * sizeof(T));
  array = grown;
  return true;
}

} // namespace

int32_t db_rebuild_select_with_shape_column(DB_STREAM *stream)
{
  DB_LAYER_QUERY *query = stream->layer_query;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!query || !fetch || query->select.empty() || query->from.empty() || !stream->layer)
    return -1;
  const int32_t kind = db_layer_storage_kind_of(stream->layer->eflags);
  // The shapes of the other kinds come with the business table's rows or
  // the layer's element rows, which the feature join does not read.
  if (kind != DB_LAYER_STORAGE_BINARY && kind != DB_LAYER_STORAGE_BLOB &&
      kind != DB_LAYER_STORAGE_WKB) {
    return -83;
  }
  stream->shape_selected = 1;
  if (db_set_query_plan(stream) != DB_PLAN_JFA) {
    stream->shape_selected = 0;
    db_set_query_plan(stream);
    return -83;
  }
  std::string statement;
  try {
    if (int32_t status =
            db_add_feature_join_columns_to_select(stream, query->select, query->feature_join_select);
        status != 0) {
      return status;
    }
    if (query->feature_join_done) {
      statement = query->feature_join_select + query->from + query->where;
      query->feature_join_where = query->where;
      const char *by = stream->query_info ? stream->query_info->by_clause : nullptr;
      if (by && by[0])
        statement += std::string(" ") + by;
    } else if (int32_t status = db_add_feature_table_join(stream, stream->state_filter, statement);
               status != 0) {
      return status;
    }
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (int32_t status = db_prepare_layer_statement(stream, statement); status != 0)
    return status;
  query->feature_join_done = 1;
  query->hidden_shape = 1;
  const int16_t feature_columns = stream->layer->eflags & DB_LAYER_ANNOTATION ? 6 : 5;
  const int32_t count = fetch->attribute_columns + feature_columns;
  const int32_t from = fetch->count + 1;
  if (from <= count && (!grow(fetch->columns, from, count) ||
                        !grow(fetch->fetch_sizes, from, count) ||
                        !grow(fetch->fetch_types, from, count))) {
    return -12;
  }
  fetch->count = static_cast<int16_t>(count);
  return db_init_feature_array_by_storage_kind(stream);
}
