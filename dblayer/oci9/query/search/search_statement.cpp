// The search statement of a stream, clause by clause.
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "core/layer_storage.h"
#include "query/layer_query/layer_query.h"
#include "layers/search_text/sdo_search_text.h"
#include "query/search/search_sql.h"
#include "layers/search_text/search_text.h"
#include "core/table_equality.h"
#include "runtime/registrations/registration_callback.h"
#include "versions/state_select/state_select_clause.h"
#include "core/state_filter.h"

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

// The by-clause of the query with the spatial column's feature id, and the
// whole statement logged.
int32_t end_sdo_search(DB_STREAM *stream)
{
  SearchSql out(stream->sql);
  const std::string by = db_search_by_clause(stream);
  if (!by.empty())
    out.line({" ", db_qualify_spatial_column_fids(by, stream->layer->spatial_column)});
  if (out.status() == 0)
    VLS_print_vlmerr(stream->instance->log, 1, "Search SQL: << %s >>\n\n", stream->sql->text);
  return out.status();
}

// The candidates of an Oracle Spatial layer read in a version state: the
// geometry and row id of the rows of the table's state read (its base rows
// and adds of the lineage) that the window filter finds, the query's other
// tables beside it.
int32_t gen_versioned_sdo_search(DB_STREAM *stream)
{
  // A topology column's geometry is read through its own alias.
  if (stream->layer_storage_kind != DB_LAYER_STORAGE_SDO)
    return -83;
  StateFilter *filter = stream->state_filter;
  const VL_SQL_CONSTRUCT *construct = stream->query_info ? stream->query_info->construct : nullptr;
  const int32_t position = filter->spatial_table_pos;
  if (position < 0 || position >= filter->table_count)
    return -20;
  VL_REGINFO registration{};
  const std::string table = std::string(stream->layer_owner) + "." + stream->layer_table;
  if (int32_t status = db_registration_get_by_name(stream->instance, table.c_str(), &registration);
      status != 0) {
    return status;
  }
  if (!registration.rowid_column[0])
    return -186;
  std::string window;
  if (int32_t status = db_sdo_search_window(stream, 1, window); status != 0)
    return status;
  const std::string alias = filter->tables[position].alias;
  const std::string column = stream->layer->spatial_column;
  SearchSql out(stream->sql);
  out.add({"SELECT "}).line({alias, ".", column, ",", alias, ".", registration.rowid_column, " "});
  out.add({" FROM "});
  for (int32_t i = 0; i < filter->table_count; ++i) {
    if (i > 0)
      out.add({", "});
    const char *name = construct && i < construct->num_tables ? construct->tables[i]
                                                              : filter->tables[i].table_name;
    if (filter->tables[i].registration_id == 0) {
      out.line({" ", name});
      continue;
    }
    if (out.status() != 0)
      return out.status();
    if (int32_t status = db_make_state_select_clause(stream->instance, stream, filter, nullptr,
                                                     name, stream->layer_owner, i,
                                                     DB_STATE_SELECT_GROWABLE, nullptr, stream->sql);
        status != 0) {
      return status;
    }
  }
  out.line({" WHERE mdsys.sdo_filter(", alias, ".", column, ", ", window,
            ", 'querytype=window') = 'TRUE'"});
  if (out.status() != 0)
    return out.status();
  stream->row_id_position = 1;
  stream->added_row_id_column = 1;
  return end_sdo_search(stream);
}

// The candidates of an Oracle Spatial layer: geometry and row id of the
// rows its own index finds in the window.
int32_t gen_sdo_search(DB_STREAM *stream)
{
  if (db_search_names(stream).versioned)
    return gen_versioned_sdo_search(stream);
  SearchSql out(stream->sql);
  if (out.add({"SELECT "}).status() != 0)
    return out.status();
  if (int32_t status = db_add_spatialtype_search_columns(stream, stream->sql, 0, 0); status != 0)
    return status;
  if (out.add({" FROM"}).status() != 0)
    return out.status();
  if (int32_t status = db_add_spatialtype_spatial_query(stream, stream->sql, 1); status != 0)
    return status;
  return end_sdo_search(stream);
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
  // Plan 5 under a search is a normalized layer's: the search statement
  // serves plans 3, 4, 6 and 7 only.
  if (stream->query_plan == DB_PLAN_SEPARATE)
    return DB_INVALID_QUERY_TYPE;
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
