// A layer query whose rows the spatial filters test without a search and
// without the shape column: rebuilt with the feature table joined, or an
// Oracle Spatial layer's geometry column added, so that each row brings
// its shape behind the caller's columns.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/table_aliases.h"
#include "query/filters/feature_fetch.h"
#include "query/filters/hidden_columns.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "query/query_fetch.h"
#include "versions/envelopes/shape_sql.h"

namespace
{

// The column arrays grown to `count` entries and the one a row-id column
// may add behind them, the new entries zeroed.
template <typename T> bool grow(T *&array, int32_t from, int32_t count)
{
  auto *grown = static_cast<T *>(std::realloc(array, static_cast<size_t>(count + 1) * sizeof(T)));
  if (!grown)
    return false;
  std::memset(static_cast<void *>(grown + from), 0,
              static_cast<size_t>(count + 1 - from) * sizeof(T));
  array = grown;
  return true;
}

std::string by_clause(const DB_STREAM *stream)
{
  const char *by = stream->query_info ? stream->query_info->by_clause : nullptr;
  return by && by[0] ? std::string(" ") + by : std::string();
}

// The item that reads the layer's geometry: its column qualified by the
// layer table's versioned alias or its name, a topology column's geometry
// through its "tg" alias.
std::string geometry_item(const DB_STREAM *stream, int32_t kind)
{
  const std::string column = stream->spatial_column;
  if (kind == DB_LAYER_STORAGE_TOPOLOGY)
    return " tg." + column + ".get_geometry()";
  const StateFilter *filter = stream->state_filter;
  for (int32_t i = 0; db_filter_is_versioned(filter) && i < filter->table_count; ++i)
    if (filter->tables[i].registration_id > 0 &&
        db_equal_table_names(stream->instance, filter->tables[i].table_name, stream->layer_owner,
                             stream->layer_table)) {
      return std::string(" ") + filter->tables[i].alias + "." + column;
    }
  const std::string alias = db_layer_table_alias(stream);
  return " " + (alias.empty() ? std::string(stream->layer_table) : alias) + "." + column;
}

// An Oracle Spatial layer's query: the geometry column joins the select
// list behind every fetched column, fetched into the stream's SDO section
// as the row's shape without reaching the caller.
int32_t rebuild_with_geometry(DB_STREAM *stream, int32_t kind)
{
  DB_LAYER_QUERY *query = stream->layer_query;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!db_is_plain_identifier(stream->spatial_column, DB_COLUMN_NAME_SIZE))
    return -66;
  std::string select, statement;
  try {
    select = query->select + "," + geometry_item(stream, kind) + " ";
    statement = select + query->from + query->where + by_clause(stream);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  if (int32_t status = db_prepare_layer_statement(stream, statement); status != 0)
    return status;
  // A row-id column added at the execution follows the geometry.
  query->select.swap(select);
  const int32_t position = fetch->attribute_columns;
  if (!grow(fetch->columns, fetch->count + 1, fetch->count + 1) ||
      !grow(fetch->fetch_sizes, fetch->count + 1, fetch->count + 1) ||
      !grow(fetch->fetch_types, fetch->count + 1, fetch->count + 1)) {
    return -12;
  }
  // Behind the fetched columns come none but the feature join's, which an
  // Oracle Spatial query has not.
  VL_COLUMN_DEF &column = fetch->columns[position];
  column = VL_COLUMN_DEF{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", stream->spatial_column);
  column.vlm_type = VL_SHAPE_TYPE;
  fetch->fetch_types[position] = SQLT_INT; // its array stays unused: the section takes the objects
  fetch->fetch_sizes[position] = sizeof(int32_t);
  fetch->attribute_columns = static_cast<int16_t>(position + 1);
  fetch->count = static_cast<int16_t>(std::max<int32_t>(fetch->count, position + 1));
  fetch->shape_position = position;
  stream->attribute.defines_requested =
      std::max<int32_t>(stream->attribute.defines_requested, fetch->count);
  stream->shape_selected = 1;
  query->hidden_shape = 1;
  return 0;
}

} // namespace

int32_t db_rebuild_select_with_shape_column(DB_STREAM *stream)
{
  DB_LAYER_QUERY *query = stream->layer_query;
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!query || !fetch || query->select.empty() || query->from.empty() || !stream->layer)
    return -1;
  // A normalized layer's shapes are element rows that no fetch reads.
  if (stream->layer->eflags < 0) {
    VLS_print_vlmerr(stream->instance->log, 0, "Invalid layer storage type.\n");
    return DB_LAYER_STORAGE_INVALID;
  }
  const int32_t kind = db_layer_storage_kind_of(stream->layer->eflags);
  if (kind == DB_LAYER_STORAGE_SDO || kind == DB_LAYER_STORAGE_TOPOLOGY)
    return rebuild_with_geometry(stream, kind);
  if (kind != DB_LAYER_STORAGE_BINARY && kind != DB_LAYER_STORAGE_BLOB &&
      kind != DB_LAYER_STORAGE_WKB) {
    return DB_LAYER_STORAGE_INVALID;
  }
  // Only flags no layer is made with keep a feature-table layer that
  // selects its shapes off the feature join.
  stream->shape_selected = 1;
  if (db_set_query_plan(stream) != DB_PLAN_JFA) {
    stream->shape_selected = 0;
    db_set_query_plan(stream);
    VLS_print_vlmerr(stream->instance->log, 0, "Invalid layer storage type.\n");
    return DB_LAYER_STORAGE_INVALID;
  }
  std::string statement;
  try {
    if (int32_t status = db_add_feature_join_columns_to_select(stream, query->select,
                                                               query->feature_join_select);
        status != 0) {
      return status;
    }
    if (query->feature_join_done) {
      statement = query->feature_join_select + query->from + query->where + by_clause(stream);
      query->feature_join_where = query->where;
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
  if (from <= count &&
      (!grow(fetch->columns, from, count) || !grow(fetch->fetch_sizes, from, count) ||
       !grow(fetch->fetch_types, from, count))) {
    return -12;
  }
  fetch->count = static_cast<int16_t>(count);
  return db_init_feature_array_by_storage_kind(stream);
}
