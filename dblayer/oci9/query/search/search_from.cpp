// The FROM list of a search statement: the index subquery or table, the
// feature table and, by plan, the query's tables or their versioned reads.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "core/table_equality.h"
#include "layers/search_text/search_text.h"
#include "layers/table_aliases.h"
#include "query/layer_query/layer_query.h"
#include "query/search/search_setup.h"
#include "query/search/search_sql.h"
#include "versions/state_select/state_select_clause.h"

namespace
{

constexpr size_t kFromKeyword = 5; // "FROM "

const VL_SQL_CONSTRUCT *query_construct(const DB_STREAM *stream)
{
  return stream->query_info ? stream->query_info->construct : nullptr;
}

bool is_layer_table(DB_STREAM *stream, const char *name)
{
  char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE];
  db_parse_table_name(stream->instance, name, stream->default_owner, nullptr, owner, table);
  return db_are_tables_equal(owner, table, nullptr, stream->layer_owner, stream->layer_table,
                             nullptr) != 0;
}

// The query's tables, ", " between, the layer's own as owner.table.
int32_t add_query_tables(DB_STREAM *stream, const SearchNames &names)
{
  SearchSql out(stream->sql);
  const VL_SQL_CONSTRUCT *construct = query_construct(stream);
  for (int32_t t = 0; construct && t < construct->num_tables; ++t) {
    if (t > 0)
      out.add({", "});
    const char *table = construct->tables[t];
    if (is_layer_table(stream, table))
      out.line({names.layer_from});
    else
      out.line({" ", table, " ", db_query_table_alias(stream, t)});
  }
  return out.status();
}

} // namespace

int32_t db_gen_versioned_search_from(DB_STREAM *stream)
{
  StateFilter *filter = stream->state_filter;
  const VL_SQL_CONSTRUCT *construct = query_construct(stream);
  if (filter->spatial_table_pos == -1) {
    for (int32_t t = 0; construct && t < construct->num_tables; ++t)
      if (is_layer_table(stream, construct->tables[t]))
        filter->spatial_table_pos = t;
  }
  if (int32_t status = db_set_search_grid_cells(stream); status != 0)
    return status;
  SearchSql out(stream->sql);
  for (int32_t i = 0; i < filter->table_count; ++i) {
    if (i > 0)
      out.add({", "});
    const char *table = construct && i < construct->num_tables ? construct->tables[i]
                                                               : filter->tables[i].table_name;
    if (filter->tables[i].registration_id == 0) {
      out.line({" ", table});
      continue;
    }
    if (out.status() != 0)
      return out.status();
    VL_LAYERINFO *layer = i == filter->spatial_table_pos ? stream->layer : nullptr;
    if (int32_t status = db_make_state_select_clause(
            stream->instance, stream, filter, layer, table, stream->layer_owner, i,
            DB_STATE_SELECT_GROWABLE, nullptr, stream->sql);
        status != 0) {
      return status;
    }
  }
  return out.status();
}

int32_t db_gen_search_from(DB_STREAM *stream, int32_t base_filter)
{
  const SearchNames names = db_search_names(stream);
  const int32_t plan = stream->query_plan;
  SearchSql out(stream->sql);
  if (out.add({" FROM "}).status() != 0)
    return out.status();
  if (names.versioned) {
    if (int32_t status = db_gen_versioned_search_from(stream); status != 0)
      return status;
    if (plan == DB_PLAN_JSF || plan == DB_PLAN_JSFA)
      out.line({", ", names.feature_table, " ", names.column, " "});
    return out.status();
  }
  const bool joined = db_search_joins_layer_table(stream);
  if (plan != DB_PLAN_INDEX_ONLY || joined) {
    if (int32_t status = db_gen_spatial_sqlstmt(stream, stream->sql, base_filter); status != 0)
      return status;
  }
  const DB_LAYER_QUERY *query = stream->layer_query;
  const bool feature_table_in_from = query && query->feature_table_in_from;
  switch (plan) {
  case DB_PLAN_JSF:
    out.line({" S_, ", names.feature_table, " ", names.column, " "});
    if (base_filter)
      out.line({", ", names.layer_table, " B_ "});
    if (db_search_joins_layer_table(stream))
      out.line({", ", names.layer_from, " "});
    return out.status();
  case DB_PLAN_JSFA:
    out.line({" S_ , "});
    if (feature_table_in_from) {
      const std::string tables =
          query->from.size() > kFromKeyword ? query->from.substr(kFromKeyword) : std::string();
      return out.line({tables, " "}).status();
    }
    break;
  case DB_PLAN_INDEX_ONLY:
    if (joined)
      return out.line({" S_, ", names.layer_from, " "}).status();
    out.line({names.index_table, " SP_ "});
    if (base_filter)
      out.line({", ", names.layer_table, " B_ "});
    return out.status();
  case DB_PLAN_INDEX_ATTRIBUTES:
    out.line({" S_ , "});
    break;
  default:
    return DB_INVALID_QUERY_TYPE;
  }
  if (out.status() != 0)
    return out.status();
  if (int32_t status = add_query_tables(stream, names); status != 0)
    return status;
  if (plan == DB_PLAN_JSFA)
    out.line({", ", names.feature_table, " ", names.column, " "});
  return out.status();
}
