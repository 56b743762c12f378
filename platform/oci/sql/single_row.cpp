// A query of DUAL alone: once DUAL is gone, the query that gives the rows
// (the first SELECT, perhaps in parentheses) reads no table.
#include "sql/passes.h"

namespace vlmoci::sql
{

bool single_row_query(const Tokens &tokens)
{
  int depth = 0;
  int query_depth = -1; // of the first SELECT
  for (const Token &t : tokens) {
    if (t.is_symbol("(")) {
      ++depth;
    } else if (t.is_symbol(")")) {
      --depth;
    } else if (t.kind == TokenKind::Word) {
      if (query_depth < 0 && t.is("SELECT"))
        query_depth = depth;
      const bool outer = query_depth < 0 || depth <= query_depth;
      if (outer && (t.is("FROM") || t.is("WITH") || t.is("UNION") || t.is("INTERSECT") ||
                    t.is("EXCEPT")))
        return false;
    }
  }
  return query_depth >= 0;
}

} // namespace vlmoci::sql
