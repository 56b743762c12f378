// The search statement of a stream, clause by clause.
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/layer_storage.h"
#include "query/search/sdo_search_text.h"
#include "query/search/search_sql.h"
#include "query/search/search_text.h"
#include "query/table_equality.h"
#include "versions/state_select/state_filter.h"

namespace
{

// A fresh text from the connection's pool.
int32_t take_search_text(DB_STREAM *stream)
{
  if (stream->sql)
    db_release_SQLstring(stream->instance, stream->sql);
  stream->sql = nullptr;
  return db_get_SQLstring(stream->instance, &stream->sql);
}

bool base_filter_wanted(const DB_STREAM *stream)
{
  const StateFilter *filter = stream->state_filter;
  const int32_t plan = stream->query_plan;
  return filter && filter->table_count == 0 && filter->kind == STATE_FILTER_UNVERSIONED &&
         (plan == DB_PLAN_JSF || plan == DB_PLAN_INDEX_ONLY);
}

// The candidates of an Oracle Spatial layer: geometry and row id of the
// rows its own index finds in the window.
int32_t gen_sdo_search(DB_STREAM *stream)
{
  // A versioned table's rows come from its union read, which the window
  // condition does not join yet.
  if (db_search_names(stream).versioned)
    return -83;
  SearchSql out(stream->sql);
  if (out.add({"SELECT "}).status() != 0)
    return out.status();
  if (int32_t status = db_add_spatialtype_search_columns(stream, stream->sql, 0, 0); status != 0)
    return status;
  if (out.add({" FROM"}).status() != 0)
    return out.status();
  if (int32_t status = db_add_spatialtype_spatial_query(stream, stream->sql, 1); status != 0)
    return status;
  const char *by = stream->query_info ? stream->query_info->by_clause : nullptr;
  if (by && by[0])
    out.line({" ", db_qualify_spatial_column_fids(by, stream->layer->spatial_column)});
  if (out.status() == 0)
    VLS_print_vlmerr(stream->instance->log, 1, "Search SQL: << %s >>\n\n", stream->sql->text);
  return out.status();
}

} // namespace

void db_find_versioned_layer_table(DB_STREAM *stream)
{
  StateFilter *filter = stream->state_filter;
  if (!filter)
    return;
  filter->spatial_table_versioned = 0;
  if (filter->table_count == 0 || !filter->tables) {
    filter->spatial_table_pos = 0;
    return;
  }
  if (filter->kind == STATE_FILTER_NONE)
    return;
  for (int32_t i = 0; i < filter->table_count; ++i) {
    if (filter->tables[i].registration_id == 0)
      continue;
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
    db_parse_table_name(stream->instance, filter->tables[i].table_name, stream->default_owner,
                        nullptr, owner, table);
    if (db_are_tables_equal(owner, table, nullptr, stream->layer_owner, stream->layer_table,
                            nullptr)) {
      filter->spatial_table_pos = i;
      filter->spatial_table_versioned = 1;
    }
  }
}

int32_t db_gen_search_sqlstmt(DB_STREAM *stream)
{
  if (!stream->layer)
    return -20;
  int32_t kind = 0;
  if (int32_t status =
          db_layer_get_storage_type(stream->instance, stream, stream->layer->layer_id, &kind);
      status != 0) {
    return status;
  }
  stream->layer_storage_kind = kind;
  if (!db_is_grid_kind(kind) && !db_is_sdo_kind(kind))
    return DB_INVALID_STORAGE_KIND;
  if (int32_t status = take_search_text(stream); status != 0)
    return status;
  db_find_versioned_layer_table(stream);
  db_set_query_plan(stream);
  // A normalized layer's shapes are rows of element ordinates, which no
  // feature read takes yet.
  if (stream->query_plan == DB_PLAN_SEPARATE)
    return -83;
  if (db_is_sdo_kind(kind))
    return gen_sdo_search(stream);
  stream->search.promoted = 0;
  const int32_t base_filter = base_filter_wanted(stream) ? 1 : 0;
  stream->search.base_filter = base_filter;
  if (base_filter)
    VLS_print_vlmerr(stream->instance->log, 1, "Setting base_filter ...\n\n");
  int32_t status = db_gen_search_select_list(stream, base_filter);
  if (status == 0)
    status = db_gen_search_from(stream, base_filter);
  if (status == 0)
    status = db_gen_search_where(stream, base_filter);
  if (status == 0)
    status = db_gen_search_order_by(stream);
  if (status == 0)
    VLS_print_vlmerr(stream->instance->log, 1, "Search SQL: << %s >>\n\n", stream->sql->text);
  return status;
}
