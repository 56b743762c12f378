// Query forms Oracle reads otherwise than PostgreSQL: SELECT UNIQUE,
// group functions nested three deep, columns of a USING join qualified,
// NATURAL JOIN of tables.
#include <algorithm>
#include <string>
#include <vector>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

constexpr int kNestedTooDeeply = 935;
constexpr int kQualifiedUsingColumn = 25154;
constexpr int kNaturalJoinOfRowIds = 3001;
constexpr int kMissingWindowOrder = 30485;
constexpr int kNotEnoughValues = 947;
constexpr int kTooManyValues = 913;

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

// Whether the subquery opened at `open` selects "*" or "t.*".
bool selects_star(const Tokens &tokens, std::size_t open)
{
  std::size_t close = matching_paren(tokens, open);
  std::size_t select = find_top_level(tokens, open + 1, close, "SELECT");
  std::size_t from = find_top_level(tokens, select, close, "FROM");
  for (std::size_t k = select; k < from && k < close; ++k) {
    if (tokens[k].is_symbol("("))
      k = matching_paren(tokens, k);
    else if (tokens[k].is_symbol("*"))
      return true;
  }
  return false;
}

// Every table has its hidden row id column, which NATURAL JOIN would
// match too: two operands that bring theirs along are refused.
int check_natural_joins(const Tokens &tokens)
{
  for (std::size_t n = 0; n < tokens.size(); ++n) {
    if (!tokens[n].is("NATURAL") || tokens[n].kind != TokenKind::Word)
      continue;
    std::size_t join = next_code(tokens, n + 1);
    while (join < tokens.size() && (tokens[join].is("INNER") || tokens[join].is("LEFT") ||
                                    tokens[join].is("RIGHT") || tokens[join].is("FULL") ||
                                    tokens[join].is("OUTER")))
      join = next_code(tokens, join + 1);
    if (join >= tokens.size() || !tokens[join].is("JOIN"))
      continue;
    std::size_t right = join < tokens.size() ? next_code(tokens, join + 1) : tokens.size();
    std::size_t left = prev_code(tokens, n);
    if (right >= tokens.size() || left >= tokens.size())
      continue;
    auto brings_row_ids = [&](std::size_t k, bool left_side) {
      if (is_name(tokens[k]))
        return true;
      if (left_side && tokens[k].is_symbol(")")) {
        std::size_t depth = 0;
        for (std::size_t o = k + 1; o-- > 0;) {
          if (tokens[o].is_symbol(")"))
            ++depth;
          else if (tokens[o].is_symbol("(") && --depth == 0)
            return opens_subquery(tokens, o) && selects_star(tokens, o);
        }
        return false;
      }
      return tokens[k].is_symbol("(") && opens_subquery(tokens, k) && selects_star(tokens, k);
    };
    std::size_t left_item = left;
    if (is_name(tokens[left])) {
      // "(subquery) alias": the alias stands for the subquery.
      std::size_t before = prev_code(tokens, left);
      if (before < tokens.size() && tokens[before].is_symbol(")"))
        left_item = before;
    }
    if (brings_row_ids(left_item, true) && brings_row_ids(right, false))
      return kNaturalJoinOfRowIds;
  }
  return 0;
}

// A window of ROWS or RANGE, and the ranking and offset functions, need
// the window's ORDER BY.
int check_window_order(const Tokens &tokens)
{
  static constexpr const char *kOrdered[] = {"ROW_NUMBER", "RANK",      "DENSE_RANK",
                                             "NTILE",      "LAG",       "LEAD",
                                             "CUME_DIST",  "PERCENT_RANK"};
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    std::size_t open = next_code(tokens, k + 1);
    if (!tokens[k].is("OVER") || open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    std::size_t close = matching_paren(tokens, open);
    if (find_top_level(tokens, open + 1, close, "ORDER") < close)
      continue;
    if (find_top_level(tokens, open + 1, close, "ROWS") < close ||
        find_top_level(tokens, open + 1, close, "RANGE") < close)
      return kMissingWindowOrder;
    std::size_t call_close = prev_code(tokens, k);
    if (call_close >= tokens.size() || !tokens[call_close].is_symbol(")"))
      continue;
    std::size_t depth = 0;
    std::size_t call_open = tokens.size();
    for (std::size_t o = call_close + 1; o-- > 0;) {
      if (tokens[o].is_symbol(")")) {
        ++depth;
      } else if (tokens[o].is_symbol("(") && --depth == 0) {
        call_open = o;
        break;
      }
    }
    std::size_t name = call_open < tokens.size() ? prev_code(tokens, call_open) : tokens.size();
    if (name >= tokens.size() || tokens[name].kind != TokenKind::Word)
      continue;
    for (const char *f : kOrdered) {
      if (tokens[name].is(f))
        return kMissingWindowOrder;
    }
  }
  return 0;
}

// "SET (a, b) = (SELECT x FROM ...)": as many values as columns.
int check_set_row_widths(const Tokens &tokens)
{
  std::size_t verb = next_code(tokens, 0);
  if (verb >= tokens.size() || !tokens[verb].is("UPDATE"))
    return 0;
  std::size_t set = find_top_level(tokens, verb, tokens.size(), "SET");
  std::size_t end = find_top_level(tokens, set, tokens.size(), "WHERE");
  for (auto [b, e] : split_commas(tokens, set + 1, end)) {
    std::size_t open = next_code(tokens, b);
    if (open >= e || !tokens[open].is_symbol("("))
      continue;
    std::size_t close = matching_paren(tokens, open);
    std::size_t equals = next_code(tokens, close + 1);
    std::size_t query = equals < e ? next_code(tokens, equals + 1) : e;
    if (query >= e || !tokens[equals].is_symbol("=") || !tokens[query].is_symbol("(") ||
        !opens_subquery(tokens, query))
      continue;
    std::size_t select = next_code(tokens, query + 1);
    std::size_t query_end = matching_paren(tokens, query);
    std::size_t from = find_top_level(tokens, select, query_end, "FROM");
    std::size_t first = next_code(tokens, select + 1);
    if (!tokens[select].is("SELECT") || from >= query_end || first >= from ||
        tokens[first].is("DISTINCT") || tokens[first].is("UNIQUE"))
      continue;
    auto values = split_commas(tokens, select + 1, from);
    bool star = false;
    for (auto [vb, ve] : values) {
      std::size_t last = prev_code(tokens, ve);
      star = star || (last < tokens.size() && tokens[last].is_symbol("*") &&
                      (last == next_code(tokens, vb) || tokens[prev_code(tokens, last)].is_symbol(".")));
    }
    if (star)
      continue;
    const std::size_t columns = split_commas(tokens, open + 1, close).size();
    if (values.size() < columns)
      return kNotEnoughValues;
    if (values.size() > columns)
      return kTooManyValues;
  }
  return 0;
}

} // namespace

int check_query_forms(const Tokens &tokens)
{
  if (int code = check_group_nesting(tokens); code != 0)
    return code;
  if (int code = check_using_columns(tokens); code != 0)
    return code;
  if (int code = check_natural_joins(tokens); code != 0)
    return code;
  if (int code = check_window_order(tokens); code != 0)
    return code;
  return check_set_row_widths(tokens);
}

void group_by_numbers_as_constants(Tokens &tokens)
{
  static constexpr const char *kEnds[] = {"HAVING", "ORDER", "UNION", "MINUS", "INTERSECT",
                                          "EXCEPT", "FOR"};
  for (std::size_t g = 0; g < tokens.size(); ++g) {
    std::size_t by = next_code(tokens, g + 1);
    if (!tokens[g].is("GROUP") || tokens[g].kind != TokenKind::Word || by >= tokens.size() ||
        !tokens[by].is("BY"))
      continue;
    auto [first, last] = query_level(tokens, g);
    std::size_t end = last;
    for (const char *w : kEnds)
      end = std::min(end, find_top_level(tokens, by + 1, last, w));
    for (auto [b, e] : split_commas(tokens, by + 1, end)) {
      std::size_t item = next_code(tokens, b);
      if (item >= e || tokens[item].kind != TokenKind::Number || next_code(tokens, item + 1) < e)
        continue;
      // PostgreSQL reads a lone number as a select-list position.
      Token zero = tokens[item];
      zero.text = "0";
      zero.space.assign(1, ' ');
      tokens.insert(tokens.begin() + at(item + 1), {symbol("+", " "), zero, symbol(")")});
      tokens.insert(tokens.begin() + at(item), symbol("(", tokens[item].space));
      tokens[item + 1].space.clear();
      end += 4;
    }
  }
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
