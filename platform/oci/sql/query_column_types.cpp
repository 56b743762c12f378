#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

bool ends_from(const Token &t)
{
  for (const char *w : {"WHERE", "GROUP", "ORDER", "CONNECT", "START", "HAVING", "UNION",
                        "INTERSECT", "MINUS"}) {
    if (t.is(w))
      return true;
  }
  return false;
}

// The dotted name starting at k, as PostgreSQL reads it; empty when none.
std::string dotted_name(const Tokens &tokens, std::size_t k, std::size_t end)
{
  std::string name;
  for (k = next_code(tokens, k); k < end; k = next_code(tokens, k + 1)) {
    if (tokens[k].is_symbol("."))
      name += '.';
    else if (is_name(tokens[k]) && tokens[k].kind != TokenKind::String &&
             (name.empty() || name.back() == '.'))
      name += sql_name(tokens[k]);
    else
      break;
  }
  return name;
}

} // namespace

std::string take_query_column_types(const std::string &table, const Tokens &tokens,
                                    std::size_t query)
{
  std::size_t from = find_top_level(tokens, query, tokens.size(), "FROM");
  if (from >= tokens.size())
    return {};
  std::size_t end = from + 1;
  while (end < tokens.size() && !(ends_from(tokens[end]) && end == next_code(tokens, end)))
    end = tokens[end].is_symbol("(") ? matching_paren(tokens, end) + 1 : end + 1;
  end = std::min(end, tokens.size());
  std::string sources;
  auto add = [&](std::size_t k) {
    if (std::string name = dotted_name(tokens, k, end); !name.empty() && !upper(name).ends_with("DUAL"))
      sources += (sources.empty() ? "" : ",") + quote_literal(name);
  };
  for (auto [b, e] : split_commas(tokens, from + 1, end)) {
    add(b);
    for (std::size_t k = b; k < e; ++k) {
      if (tokens[k].is("JOIN"))
        add(k + 1);
      if (tokens[k].is_symbol("("))
        k = matching_paren(tokens, k);
    }
  }
  return "SELECT oracompat.take_column_types(" + quote_literal(table) + "::regclass, ARRAY[" +
         sources + "]::text[])";
}

} // namespace vlmoci::sql
