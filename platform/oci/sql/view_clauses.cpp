#include <algorithm>

#include "sql/passes.h"

namespace vlmoci::sql
{

bool take_view_clauses(Tokens &query)
{
  std::size_t with = find_top_level(query, 0, query.size(), "WITH");
  // A leading WITH is the query's own subquery factoring.
  while (with < query.size()) {
    std::size_t first = next_code(query, with + 1);
    std::size_t second = next_code(query, first + 1);
    if (second < query.size() && ((query[first].is("READ") && query[second].is("ONLY")) ||
                                  (query[first].is("CHECK") && query[second].is("OPTION"))))
      break;
    with = find_top_level(query, with + 1, query.size(), "WITH");
  }
  if (with >= query.size())
    return false;
  const bool read_only = query[next_code(query, with + 1)].is("READ");
  std::size_t end = next_code(query, next_code(query, with + 1) + 1) + 1;
  // CONSTRAINT name: the clause's name has no PostgreSQL counterpart.
  std::size_t constraint = next_code(query, end);
  if (constraint < query.size() && query[constraint].is("CONSTRAINT"))
    query.erase(query.begin() + at(constraint),
                query.begin() + at(std::min(next_code(query, constraint + 1) + 1, query.size())));
  if (read_only)
    query.erase(query.begin() + at(with), query.begin() + at(end));
  return read_only;
}

void wrap_read_only_view(Tokens &query)
{
  Tokens wrapped{word("SELECT", query.empty() ? " " : query.front().space), symbol("*", " "),
                 word("FROM"), symbol("(", " ")};
  if (!query.empty())
    query.front().space.clear();
  wrapped.insert(wrapped.end(), query.begin(), query.end());
  wrapped.insert(wrapped.end(), {symbol(")"), word("read_only_view")});
  query = std::move(wrapped);
}

void replace_view_by_call(Tokens &tokens, std::size_t view)
{
  std::string name;
  for (std::size_t k = next_code(tokens, view + 1); k < tokens.size(); k = next_code(tokens, k + 1)) {
    if (tokens[k].is_symbol("."))
      name += '.';
    else if (is_name(tokens[k]) && (name.empty() || name.back() == '.'))
      name += sql_name(tokens[k]);
    else
      break;
  }
  Token first = tokens[next_code(tokens, 0)];
  Tokens call{word("SELECT", first.space),
              word("oracompat.replace_view"),
              symbol("("),
              Token{TokenKind::String, quote_literal(name), ""},
              symbol(","),
              Token{TokenKind::String, quote_literal(render(tokens)), " "},
              symbol(")")};
  tokens = std::move(call);
}

} // namespace vlmoci::sql
