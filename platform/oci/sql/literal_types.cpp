// Literals of types Oracle does not mix: a character literal and a number
// as results of one CASE (ORA-00932), or in one column of the branches of a
// set operation (ORA-01790). PostgreSQL would read the character literal
// as a number instead and fail on its text (ORA-01722) or not at all.
#include <algorithm>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

enum class LiteralKind { Other, Text, Number };

// The kind of [from, to) when it is one literal ('' is NULL: no kind).
LiteralKind literal_kind(const Tokens &tokens, Range range)
{
  std::size_t first = next_code(tokens, range.first);
  if (first >= range.second || next_code(tokens, first + 1) < range.second)
    return LiteralKind::Other;
  const Token &t = tokens[first];
  if (t.kind == TokenKind::Number)
    return LiteralKind::Number;
  if (t.kind == TokenKind::String && t.text != "''")
    return LiteralKind::Text;
  return LiteralKind::Other;
}

bool mixed(LiteralKind a, LiteralKind b)
{
  return a != LiteralKind::Other && b != LiteralKind::Other && a != b;
}

// The CASE at `start`: whether its THEN and ELSE results mix a character
// literal with a number.
bool case_mixes_literals(const Tokens &tokens, std::size_t start)
{
  LiteralKind seen = LiteralKind::Other;
  std::size_t result = tokens.size();
  int depth = 0, nested = 0;
  for (std::size_t k = start + 1; k < tokens.size(); ++k) {
    const Token &t = tokens[k];
    depth += t.is_symbol("(") ? 1 : t.is_symbol(")") ? -1 : 0;
    if (depth < 0)
      return false;
    if (depth != 0 || t.kind != TokenKind::Word)
      continue;
    if (t.is("CASE")) {
      ++nested;
      continue;
    }
    if (nested > 0) {
      nested -= t.is("END") ? 1 : 0;
      continue;
    }
    const bool ends = t.is("WHEN") || t.is("ELSE") || t.is("END");
    if (ends && result < k) {
      LiteralKind kind = literal_kind(tokens, {result, k});
      if (mixed(seen, kind))
        return true;
      if (kind != LiteralKind::Other)
        seen = kind;
      result = tokens.size();
    }
    if (t.is("THEN") || t.is("ELSE"))
      result = k + 1;
    if (t.is("END"))
      return false;
  }
  return false;
}

bool is_set_operator(const Token &t)
{
  return t.kind == TokenKind::Word &&
         (t.is("UNION") || t.is("INTERSECT") || t.is("MINUS") || t.is("EXCEPT"));
}

// The query at [from, to): whether two of its set operation's branches
// hold a character literal and a number in one column.
bool set_operation_mixes_literals(const Tokens &tokens, Range query)
{
  std::vector<LiteralKind> columns;
  std::size_t branch = query.first;
  bool operators = false;
  for (std::size_t k = query.first; k <= query.second; ++k) {
    if (k < query.second && tokens[k].is_symbol("(")) {
      k = matching_paren(tokens, k);
      continue;
    }
    if (k < query.second && !is_set_operator(tokens[k]) &&
        !(tokens[k].kind == TokenKind::Word && tokens[k].is("ORDER")))
      continue;
    std::size_t select = next_code(tokens, branch);
    if (select < k && tokens[select].is("SELECT")) {
      std::size_t from = std::min(find_top_level(tokens, select, k, "FROM"), k);
      std::size_t first = next_code(tokens, select + 1);
      if (first < from && (tokens[first].is("DISTINCT") || tokens[first].is("UNIQUE") ||
                           tokens[first].is("ALL")))
        ++first;
      auto items = split_commas(tokens, first, from);
      for (std::size_t c = 0; c < items.size(); ++c) {
        LiteralKind kind = literal_kind(tokens, items[c]);
        if (c >= columns.size())
          columns.push_back(kind);
        else if (mixed(columns[c], kind))
          return operators;
        else if (columns[c] == LiteralKind::Other)
          columns[c] = kind;
      }
    }
    if (k >= query.second || !is_set_operator(tokens[k]))
      break;
    operators = true;
    std::size_t next = next_code(tokens, k + 1);
    branch = next < query.second && (tokens[next].is("ALL") || tokens[next].is("DISTINCT"))
                 ? next + 1
                 : k + 1;
  }
  return false;
}

} // namespace

int check_literal_types(const Tokens &tokens)
{
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind == TokenKind::Word && tokens[k].is("CASE") &&
        case_mixes_literals(tokens, k))
      return 932;
    const bool query_start = k == 0 || (tokens[k].is_symbol("(") &&
                                        next_code(tokens, k + 1) < tokens.size() &&
                                        tokens[next_code(tokens, k + 1)].is("SELECT"));
    if (!query_start)
      continue;
    Range query{k == 0 ? 0 : k + 1, k == 0 ? tokens.size() : matching_paren(tokens, k)};
    if (query.second <= tokens.size() && set_operation_mixes_literals(tokens, query))
      return 1790;
  }
  return 0;
}

} // namespace vlmoci::sql
