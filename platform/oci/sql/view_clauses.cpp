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

} // namespace vlmoci::sql
