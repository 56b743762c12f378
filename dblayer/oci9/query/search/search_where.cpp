// The WHERE clause of a search statement, which joins the index rows to
// the feature table and the query's tables, and its tail: the user's
// by-clause and the cell order of a search by grid.
#include <strings.h>

#include <cctype>
#include <string>

#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "layers/search_text/search_text.h"
#include "query/layer_query/layer_query.h"
#include "query/search/search_sql.h"

namespace
{

constexpr size_t kWhereKeyword = 6; // " WHERE"

// True when the by-clause holds the words ORDER BY outside its literals.
bool has_order_by(const std::string &by)
{
  char quote = 0;
  for (size_t i = 0; i < by.size(); ++i) {
    const char c = by[i];
    if (quote) {
      quote = c == quote ? 0 : quote;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    const bool word_start =
        i == 0 || !(std::isalnum(static_cast<unsigned char>(by[i - 1])) || by[i - 1] == '_');
    if (!word_start || strncasecmp(by.c_str() + i, "ORDER", 5) != 0)
      continue;
    size_t j = i + 5;
    if (j >= by.size() || !std::isspace(static_cast<unsigned char>(by[j])))
      continue;
    while (j < by.size() && std::isspace(static_cast<unsigned char>(by[j])))
      ++j;
    if (strncasecmp(by.c_str() + j, "BY", 2) == 0 &&
        (j + 2 == by.size() ||
         !(std::isalnum(static_cast<unsigned char>(by[j + 2])) || by[j + 2] == '_'))) {
      return true;
    }
  }
  return false;
}

bool name_character(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

} // namespace

std::string db_by_clause_with_feature_id(const std::string &by, const std::string &owner,
                                         const std::string &table, const std::string &column)
{
  const std::string qualifiers[] = {owner + "." + table + "." + column, table + "." + column,
                                    column};
  const std::string feature_id = column + ".fid";
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < by.size();) {
    const char c = by[i];
    if (quote || c == '\'' || c == '"') {
      quote = quote ? (c == quote ? 0 : quote) : c;
      out += by[i++];
      continue;
    }
    const bool word_start = i == 0 || !(name_character(by[i - 1]) || by[i - 1] == '.');
    bool replaced = false;
    for (const std::string &name : qualifiers) {
      const size_t end = i + name.size();
      if (word_start && end <= by.size() &&
          strncasecmp(by.c_str() + i, name.c_str(), name.size()) == 0 &&
          (end == by.size() || (!name_character(by[end]) && by[end] != '.'))) {
        out += feature_id;
        i = end;
        replaced = true;
        break;
      }
    }
    if (!replaced)
      out += by[i++];
  }
  return out;
}

int32_t db_gen_search_where(DB_STREAM *stream, int32_t base_filter)
{
  const SearchNames names = db_search_names(stream);
  const StateFilter *filter = stream->state_filter;
  const bool plain_names =
      !filter || filter->kind == STATE_FILTER_NONE || filter->kind == STATE_FILTER_NORMAL;
  const std::string &l = plain_names ? names.layer_qualifier : names.layer_name;
  const std::string &v = names.version_alias;
  const std::string &c = names.column;
  SearchSql out(stream->sql);
  out.add({" WHERE "});
  switch (stream->query_plan) {
  case DB_PLAN_JSF:
    if (names.versioned) {
      out.line({c, ".fid = ", v, ".sp_fid"});
      break;
    }
    out.line({"S_.sp_fid = ", c, ".fid"});
    if (base_filter)
      out.line({" AND ", c, ".fid = B_.", c});
    if (db_search_joins_layer_table(stream))
      out.line({" AND S_.sp_fid = ", names.layer_qualifier, ".", c});
    break;
  case DB_PLAN_JSFA:
    if (names.versioned)
      out.line({v, ".", c, " = ", c, ".fid"});
    else if (stream->layer_query && stream->layer_query->feature_table_in_from)
      out.line({"S_.sp_fid = ", c, ".fid AND S_.sp_fid = ", names.layer_qualifier, ".", c});
    else
      out.line({"S_.sp_fid = ", c, ".fid AND ", l, ".", c, " = S_.sp_fid"});
    break;
  case DB_PLAN_INDEX_ONLY:
  case DB_PLAN_INDEX_ATTRIBUTES:
    if (names.versioned) {
      out.line({v, ".sp_fid = ", v, ".", c});
    } else if (stream->query_plan == DB_PLAN_INDEX_ATTRIBUTES) {
      out.line({"S_.sp_fid = ", l, ".", c});
    } else if (db_search_joins_layer_table(stream)) {
      // The grid filter and the base filter are the subquery's.
      out.line({"S_.sp_fid = ", names.layer_qualifier, ".", c});
    } else {
      if (out.status() != 0)
        return out.status();
      if (int32_t status = db_gen_grid_filter(stream, stream->sql); status != 0)
        return status;
      if (base_filter)
        out.line({" AND SP_.sp_fid = B_.", c});
    }
    break;
  default:
    return DB_INVALID_QUERY_TYPE;
  }
  const DB_LAYER_QUERY *query = stream->layer_query;
  if (query && query->where.size() > kWhereKeyword)
    out.add({" AND ", query->where.substr(kWhereKeyword)});
  return out.status();
}

int32_t db_gen_search_order_by(DB_STREAM *stream)
{
  const SearchNames names = db_search_names(stream);
  const int32_t plan = stream->query_plan;
  const std::string by =
      plan == DB_PLAN_JSF
          ? db_by_clause_with_feature_id(db_search_by_clause(stream), stream->layer_owner,
                                         stream->layer_table, stream->layer->spatial_column)
          : db_search_by_clause(stream);
  // The cell order needs the subquery's row number, which the plans that
  // join the feature table select.
  const bool grid_order =
      db_search_in_grid_order(stream) && (plan == DB_PLAN_JSF || plan == DB_PLAN_JSFA);
  SearchSql out(stream->sql);
  if (!grid_order) {
    if (!by.empty())
      out.line({" ", by});
    return out.status();
  }
  const std::string keys = names.versioned
                               ? names.version_alias + ".gx, " + names.version_alias + ".gy "
                               : std::string("s_.gx, s_.gy ");
  if (!names.versioned)
    out.line({" AND s_.rn =1 "});
  if (by.empty())
    return out.line({names.versioned ? " order by " : "  order by ", keys}).status();
  if (has_order_by(by))
    return out.line({" ", by, ", ", keys}).status();
  return out.line({" ", by, names.versioned ? " order by " : "  order by ", keys}).status();
}
