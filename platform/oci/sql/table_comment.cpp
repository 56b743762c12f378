#include "sql/passes.h"

namespace vlmoci::sql
{

bool rewrite_table_comment(Tokens &tokens)
{
  std::size_t comment = next_code(tokens, 0);
  std::size_t on = next_code(tokens, comment + 1);
  std::size_t table = next_code(tokens, on + 1);
  if (table >= tokens.size() || !tokens[on].is("ON") || !tokens[table].is("TABLE"))
    return false;
  std::string name;
  std::size_t k = next_code(tokens, table + 1);
  for (; k < tokens.size(); k = next_code(tokens, k + 1)) {
    if (tokens[k].is_symbol("."))
      name += '.';
    else if (is_name(tokens[k]) && (name.empty() || name.back() == '.'))
      name += sql_name(tokens[k]);
    else
      break;
  }
  std::size_t text = next_code(tokens, k + 1);
  if (name.empty() || k >= tokens.size() || !tokens[k].is("IS") || text >= tokens.size() ||
      tokens[text].kind != TokenKind::String || next_code(tokens, text + 1) < tokens.size())
    return false;
  Token note = tokens[text];
  note.space.clear();
  tokens = Tokens{word("SELECT", tokens[comment].space), word("oracompat.comment_on_table"),
                  symbol("("), Token{TokenKind::String, quote_literal(name), ""}, symbol(","),
                  note, symbol(")")};
  return true;
}

} // namespace vlmoci::sql
