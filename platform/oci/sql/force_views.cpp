#include "sql/force_views.h"

#include "sql/passes.h"

namespace vlmoci::sql
{

void force_view_through_call(Tokens &tokens, const std::string &relation, bool replaces,
                             const std::string &query, const std::vector<std::string> &columns)
{
  const std::size_t first = next_code(tokens, 0);
  if (relation.empty() || first >= tokens.size())
    return;
  tokens[first].space.clear();
  const std::string statement = render(tokens);
  Tokens names{word("ARRAY", " "), symbol("[")};
  for (const std::string &column : columns) {
    if (names.size() > 2)
      names.push_back(symbol(","));
    names.push_back(Token{TokenKind::String, quote_literal(column), ""});
  }
  names.push_back(symbol("]::text[]"));
  tokens =
      Tokens{word("CALL", ""), word("oracompat.create_force_view"),
             symbol("("),      Token{TokenKind::String, quote_literal(relation), ""},
             symbol(","),      word(replaces ? "true" : "false", " "),
             symbol(","),      Token{TokenKind::String, dollar_quote(statement, "vlm_view"), " "},
             symbol(","),      Token{TokenKind::String, dollar_quote(query, "vlm_query"), " "},
             symbol(",")};
  if (columns.empty())
    tokens.push_back(word("NULL", " "));
  else
    tokens.insert(tokens.end(), names.begin(), names.end());
  tokens.push_back(symbol(")"));
}

} // namespace vlmoci::sql
