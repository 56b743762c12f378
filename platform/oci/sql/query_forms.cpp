// Query forms Oracle reads otherwise than PostgreSQL: SELECT UNIQUE,
// group functions nested three deep, columns of a USING join qualified.
#include <string>
#include <vector>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

constexpr int kNestedTooDeeply = 935;
constexpr int kQualifiedUsingColumn = 25154;

bool is_group_function(const Token &t)
{
  static constexpr const char *kNames[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "VARIANCE",
                                           "STDDEV"};
  for (const char *name : kNames) {
    if (t.is(name))
      return true;
  }
  return false;
}

bool opens_subquery(const Tokens &tokens, std::size_t open)
{
  std::size_t inner = next_code(tokens, open + 1);
  return inner < tokens.size() && (tokens[inner].is("SELECT") || tokens[inner].is("WITH"));
}

// A group function inside a group function inside a group function (a
// subquery starts counting again).
int check_group_nesting(const Tokens &tokens)
{
  struct Open {
    std::size_t close;
    bool group;
    bool subquery;
  };
  std::vector<Open> open;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    while (!open.empty() && k > open.back().close)
      open.pop_back();
    if (!tokens[k].is_symbol("("))
      continue;
    std::size_t name = prev_code(tokens, k);
    bool group = name < tokens.size() && tokens[name].kind == TokenKind::Word &&
                 is_group_function(tokens[name]);
    open.push_back({matching_paren(tokens, k), group, opens_subquery(tokens, k)});
    if (!group)
      continue;
    int depth = 0;
    for (auto it = open.rbegin(); it != open.rend() && !it->subquery; ++it)
      depth += it->group ? 1 : 0;
    if (depth > 2)
      return kNestedTooDeeply;
  }
  return 0;
}

// "JOIN t USING (c, ...)": c may not be qualified anywhere in that query
// (its subqueries' own columns aside).
int check_using_columns(const Tokens &tokens)
{
  for (std::size_t u = 0; u < tokens.size(); ++u) {
    std::size_t open = next_code(tokens, u + 1);
    if (!tokens[u].is("USING") || open >= tokens.size() || !tokens[open].is_symbol("(") ||
        opens_subquery(tokens, open))
      continue;
    auto [first, last] = query_level(tokens, u);
    if (find_top_level(tokens, first, u, "JOIN") >= u)
      continue;
    std::size_t close = matching_paren(tokens, open);
    std::vector<const Token *> columns;
    for (std::size_t k = open + 1; k < close && k < tokens.size(); ++k) {
      if (is_name(tokens[k]))
        columns.push_back(&tokens[k]);
    }
    for (std::size_t k = first; k + 2 < last; ++k) {
      if (tokens[k].is_symbol("(") && opens_subquery(tokens, k)) {
        k = matching_paren(tokens, k);
        continue;
      }
      std::size_t dot = next_code(tokens, k + 1);
      std::size_t name = dot < last ? next_code(tokens, dot + 1) : last;
      std::size_t before = prev_code(tokens, k);
      if (name >= last || !is_name(tokens[k]) || !tokens[dot].is_symbol(".") ||
          !is_name(tokens[name]) || (before < tokens.size() && tokens[before].is_symbol(".")))
        continue;
      std::size_t after = next_code(tokens, name + 1);
      if (after < last && tokens[after].is_symbol("."))
        continue; // schema.table.column
      for (const Token *c : columns) {
        if (upper(c->text) == upper(tokens[name].text))
          return kQualifiedUsingColumn;
      }
    }
  }
  return 0;
}

} // namespace

int check_query_forms(const Tokens &tokens)
{
  if (int code = check_group_nesting(tokens); code != 0)
    return code;
  return check_using_columns(tokens);
}

void select_unique_as_distinct(Tokens &tokens)
{
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!tokens[k].is("SELECT") || tokens[k].kind != TokenKind::Word)
      continue;
    std::size_t n = next_code(tokens, k + 1);
    if (n < tokens.size() && tokens[n].kind == TokenKind::Word && tokens[n].is("UNIQUE"))
      tokens[n].text = "DISTINCT";
  }
}

} // namespace vlmoci::sql
