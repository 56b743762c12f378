// Group functions of group functions in a grouped query.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

bool is_aggregate_call(const Tokens &tokens, std::size_t k, std::size_t to)
{
  static constexpr const char *kNames[] = {"COUNT", "SUM",      "AVG",   "MIN",
                                           "MAX",   "VARIANCE", "STDDEV"};
  std::size_t open = next_code(tokens, k + 1);
  if (open >= to || !tokens[open].is_symbol("("))
    return false;
  for (const char *name : kNames) {
    if (tokens[k].is(name))
      return true;
  }
  return false;
}

// A group function of group functions in a grouped query,
//   SELECT MAX(SUM(x)) FROM t GROUP BY d ORDER BY 1
// as the outer function over the grouped query:
//   SELECT MAX(vlm_nested.vlm_1) FROM (SELECT SUM(x) AS vlm_1 FROM t GROUP BY d)
//   vlm_nested ORDER BY 1
// False when the query at `select` has none.
bool unnest_level(Tokens &tokens, std::size_t select)
{
  auto level = query_level(tokens, select);
  std::size_t from = find_top_level(tokens, select, level.second, "FROM");
  std::size_t group = find_top_level(tokens, from, level.second, "GROUP");
  if (group >= level.second)
    return false;
  for (const char *w : {"UNION", "MINUS", "EXCEPT", "INTERSECT"}) {
    if (find_top_level(tokens, level.first, level.second, w) < level.second)
      return false;
  }
  std::size_t rest = find_top_level(tokens, group, level.second, "ORDER");
  Tokens outer, inner;
  int columns = 0;
  for (std::size_t k = select + 1; k < from; ++k) {
    std::size_t open = next_code(tokens, k + 1);
    if (!is_aggregate_call(tokens, k, from)) {
      outer.push_back(tokens[k]);
      continue;
    }
    std::size_t close = matching_paren(tokens, open);
    if (close >= from)
      return false;
    std::size_t after = next_code(tokens, close + 1);
    if (after < from && tokens[after].is("OVER")) {
      // A window over the groups' aggregates: PostgreSQL's own form.
      outer.insert(outer.end(), tokens.begin() + at(k), tokens.begin() + at(close + 1));
      k = close;
      continue;
    }
    outer.insert(outer.end(), tokens.begin() + at(k), tokens.begin() + at(open + 1));
    for (std::size_t m = open + 1; m < close; ++m) {
      if (!is_aggregate_call(tokens, m, close)) {
        outer.push_back(tokens[m]);
        continue;
      }
      std::size_t inner_close = matching_paren(tokens, next_code(tokens, m + 1));
      std::string name = "vlm_" + std::to_string(++columns);
      if (!inner.empty())
        inner.push_back(symbol(","));
      std::size_t first = inner.size();
      inner.insert(inner.end(), tokens.begin() + at(m), tokens.begin() + at(inner_close + 1));
      inner[first].space.assign(1, ' ');
      inner.push_back(word("AS"));
      inner.push_back(word(name));
      outer.push_back(word("vlm_nested", tokens[m].space));
      outer.push_back(symbol("."));
      outer.push_back(word(name, ""));
      m = inner_close;
    }
    outer.push_back(tokens[close]);
    k = close;
  }
  if (columns == 0)
    return false;
  Tokens rebuilt = outer;
  rebuilt.push_back(word("FROM"));
  rebuilt.push_back(symbol("(", " "));
  rebuilt.push_back(word("SELECT", ""));
  rebuilt.insert(rebuilt.end(), inner.begin(), inner.end());
  rebuilt.insert(rebuilt.end(), tokens.begin() + at(from), tokens.begin() + at(rest));
  rebuilt.push_back(symbol(")"));
  rebuilt.push_back(word("vlm_nested"));
  tokens.erase(tokens.begin() + at(select + 1), tokens.begin() + at(rest));
  tokens.insert(tokens.begin() + at(select + 1), rebuilt.begin(), rebuilt.end());
  return true;
}

} // namespace

void unnest_group_functions(Tokens &tokens)
{
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].is("SELECT") && unnest_level(tokens, k))
      k = 0; // indices moved; look again from the start
  }
}

} // namespace vlmoci::sql
