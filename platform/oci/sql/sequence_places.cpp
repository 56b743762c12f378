// Where a statement may take a sequence's NEXTVAL or CURRVAL: the select
// list of a top-level query, an INSERT's VALUES and query, the SET of an
// UPDATE.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

bool is_sequence_value(const Tokens &tokens, std::size_t i)
{
  if (tokens[i].kind != TokenKind::Word || !(tokens[i].is("NEXTVAL") || tokens[i].is("CURRVAL")))
    return false;
  const std::size_t dot = prev_code(tokens, i);
  return dot < tokens.size() && tokens[dot].is_symbol(".");
}

struct QueryLevel {
  std::size_t from, to;
  bool subquery;
};

// The innermost parenthesised query around token i, or the statement.
QueryLevel enclosing_query(const Tokens &tokens, std::size_t i)
{
  for (std::size_t k = i;;) {
    const auto [from, to] = query_level(tokens, k);
    if (from == 0)
      return {0, tokens.size(), false};
    const std::size_t first = next_code(tokens, from);
    if (first < to && (tokens[first].is("SELECT") || tokens[first].is("WITH")))
      return {from, to, true};
    k = from - 1;
  }
}

// ORA-02287 for a sequence value at `i` in a query of [from, to) with
// DISTINCT, GROUP BY, ORDER BY or a set operator, or (`select_list_only`)
// outside its select list; else 0.
int check_query(const Tokens &tokens, const QueryLevel &level, std::size_t i,
                bool select_list_only)
{
  static constexpr const char *kClauses[] = {"SELECT", "FROM",    "WHERE",     "GROUP", "HAVING",
                                             "ORDER",  "CONNECT", "START",     "UNION", "MINUS",
                                             "INTERSECT", "VALUES", "SET"};
  int depth = 0;
  std::size_t clause = tokens.size();
  for (std::size_t k = level.from; k < level.to; ++k) {
    const Token &t = tokens[k];
    if (t.is_symbol("("))
      ++depth;
    else if (t.is_symbol(")"))
      --depth;
    if (depth != 0 || t.kind != TokenKind::Word)
      continue;
    if (t.is("UNION") || t.is("MINUS") || t.is("INTERSECT") || t.is("GROUP") || t.is("ORDER"))
      return 2287;
    if (t.is("SELECT")) {
      const std::size_t n = next_code(tokens, k + 1);
      if (n < level.to && (tokens[n].is("DISTINCT") || tokens[n].is("UNIQUE")))
        return 2287;
    }
    if (k < i) {
      for (const char *word : kClauses) {
        if (t.is(word))
          clause = k;
      }
    }
  }
  return !select_list_only || (clause < tokens.size() && tokens[clause].is("SELECT")) ? 0 : 2287;
}

} // namespace

int check_sequence_places(const Tokens &tokens, StatementType type, bool in_view)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_sequence_value(tokens, i))
      continue;
    if (in_view)
      return 2287;
    const QueryLevel level = enclosing_query(tokens, i);
    if (level.subquery && type != StatementType::Insert)
      return 2287;
    const bool query = level.subquery || type == StatementType::Select ||
                       (type == StatementType::Insert &&
                        find_top_level(tokens, level.from, i, "SELECT") < i);
    if (query) {
      if (int code = check_query(tokens, level, i, type == StatementType::Select); code != 0)
        return code;
    }
  }
  return 0;
}

int check_sequence_defaults(const Tokens &tokens)
{
  for (std::size_t d = 0; d < tokens.size(); ++d) {
    if (tokens[d].kind != TokenKind::Word || !tokens[d].is("DEFAULT"))
      continue;
    int depth = 0;
    for (std::size_t k = d + 1; k < tokens.size() && depth >= 0; ++k) {
      if (tokens[k].is_symbol("("))
        ++depth;
      else if (tokens[k].is_symbol(")"))
        --depth;
      else if (depth == 0 && tokens[k].is_symbol(","))
        break;
      else if (is_sequence_value(tokens, k))
        return 984;
    }
  }
  return 0;
}

} // namespace vlmoci::sql
