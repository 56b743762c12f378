// The select list of a search statement: hints, the attribute columns by
// plan, the index columns and the feature-table columns.
#include <string>

#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/search_text/search_text.h"
#include "query/layer_query/layer_query.h"
#include "query/query_fetch.h"
#include "query/search/search_sql.h"

namespace
{

constexpr size_t kSelectKeyword = 7; // "SELECT "

// The layer query's select list past its keyword.
std::string select_items(const DB_STREAM *stream)
{
  const DB_LAYER_QUERY *query = stream->layer_query;
  return query && query->select.size() > kSelectKeyword ? query->select.substr(kSelectKeyword)
                                                        : std::string();
}

bool index_plan(int32_t plan)
{
  return plan == DB_PLAN_INDEX_ONLY || plan == DB_PLAN_INDEX_ATTRIBUTES;
}

void promote_plan(DB_STREAM *stream, const SearchNames &names)
{
  if (stream->layer->base_layer_id <= 0 || !names.versioned)
    return;
  if (stream->query_plan == DB_PLAN_JSF || stream->query_plan == DB_PLAN_INDEX_ONLY) {
    ++stream->query_plan; // 3 to 4, 6 to 7
    stream->search.promoted = 1;
  }
}

// The attribute columns written before the index columns: true when some
// were.
bool add_attribute_columns(DB_STREAM *stream, SearchSql &out, int32_t *status)
{
  const int32_t plan = stream->query_plan;
  const bool promoted = stream->search.promoted != 0;
  if (plan == DB_PLAN_JSFA || plan == DB_PLAN_INDEX_ATTRIBUTES) {
    if (stream->shape_selected) {
      *status = db_gen_search_attr_columns(stream);
      return stream->query_fetch && stream->query_fetch->count > 0;
    }
    if (promoted)
      return false;
    const std::string items = select_items(stream);
    out.add({items});
    return !items.empty();
  }
  if (plan == DB_PLAN_INDEX_ONLY && !db_search_names(stream).versioned &&
      !db_search_joins_layer_table(stream)) {
    out.add({" DISTINCT "});
    return false;
  }
  if (!stream->attribute_query || promoted)
    return false;
  const std::string items = select_items(stream);
  out.line({items});
  return !items.empty();
}

} // namespace

int32_t db_gen_search_hints(DB_STREAM *stream)
{
  const SearchNames names = db_search_names(stream);
  const std::string feature_index = db_search_index_name("F%d_UK1", names.index_id);
  SearchSql out(stream->sql);
  switch (stream->query_plan) {
  case DB_PLAN_JSF:
  case DB_PLAN_JSFA:
    if (!names.versioned) {
      if (stream->query_plan == DB_PLAN_JSFA && !stream->search.promoted) {
        out.line({"/*+ LEADING INDEX(S_ ", db_search_index_name("S%d_IX1", names.index_id),
                  ") INDEX(", names.column, " ", feature_index, ") INDEX(", names.layer_name, " ",
                  db_search_index_name("A%d_IX1", names.index_id), ") */ "});
      } else {
        out.line({"/*+ INDEX(", names.column, " ", feature_index, ") */ "});
      }
      return out.status();
    }
    out.line({" /*+ "});
    if (const StateFilter *filter = stream->state_filter; filter->kind != STATE_FILTER_NONE) {
      for (int32_t i = 0; i < filter->table_count; ++i)
        if (filter->tables[i].registration_id != 0)
          out.line({" USE_NL(", filter->tables[i].alias, ") "});
    }
    return out.line({" INDEX(", names.column, " ", feature_index, ") */ "}).status();
  case DB_PLAN_INDEX_ONLY:
  case DB_PLAN_INDEX_ATTRIBUTES:
    return out.line({" /*+ INDEX(SP_ ", db_search_index_name("S%d_IX1", names.index_id), ") */ "})
        .status();
  default:
    return DB_INVALID_QUERY_TYPE;
  }
}

int32_t db_gen_search_attr_columns(DB_STREAM *stream)
{
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  if (!fetch)
    return 0;
  const SearchNames names = db_search_names(stream);
  const std::string &qualifier = names.versioned ? names.version_alias : names.layer_qualifier;
  SearchSql out(stream->sql);
  for (int16_t i = 0; i < fetch->count; ++i) {
    if (i > 0)
      out.add({", "});
    out.line({" ", qualifier, ".", fetch->columns[i].column_name});
  }
  return out.status();
}

int32_t db_gen_search_select_list(DB_STREAM *stream, int32_t base_filter)
{
  (void)base_filter; // the base filter shapes only Oracle Spatial select lists
  const SearchNames names = db_search_names(stream);
  promote_plan(stream, names);
  SearchSql out(stream->sql);
  if (out.add({"SELECT "}).status() != 0)
    return out.status();
  if (int32_t status = db_gen_search_hints(stream); status != 0)
    return status;
  int32_t status = 0;
  const bool written = add_attribute_columns(stream, out, &status);
  if (status != 0 || out.status() != 0)
    return status != 0 ? status : out.status();
  // The items written are the layer query's, which its describe counted.
  stream->search.attribute_columns =
      written && stream->query_fetch ? stream->query_fetch->count : 0;

  const int32_t plan = stream->query_plan;
  const std::string x = names.versioned ? names.version_alias : "S_";
  if (written)
    out.add({","});
  if (!index_plan(plan))
    out.line({x, ".eminx,", x, ".eminy,", x, ".emaxx,", x, ".emaxy "});
  else if (names.versioned || db_search_joins_layer_table(stream))
    out.line({x, ".sp_fid,", x, ".emaxx,", x, ".emaxy "});
  else
    out.add({"sp_fid, emaxx, emaxy"});
  if (!index_plan(plan)) {
    const std::string &c = names.column;
    out.line({",", c, ".fid,", c, ".numofpts,", c, ".entity,", c, ".points,", c, ".rowid "});
    if (stream->layer->eflags & DB_LAYER_ANNOTATION)
      out.line({",", c, ".anno_text "});
  }
  return out.status();
}
