#include "sql/dependent_views.h"

#include <algorithm>

#include "sql/column_types.h"
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// Index after the possibly dotted name starting at the code token at or
// after `from`, and the name as PostgreSQL reads it.
std::size_t read_relation(const Tokens &tokens, std::size_t from, std::string &relation)
{
  std::size_t k = next_code(tokens, from);
  while (k < tokens.size()) {
    if (tokens[k].is_symbol(".") && !relation.empty() && relation.back() != '.') {
      relation += '.';
    } else if (is_name(tokens[k]) && (relation.empty() || relation.back() == '.')) {
      relation += sql_name(tokens[k]);
    } else {
      break;
    }
    k = next_code(tokens, k + 1);
  }
  return k;
}

// Whether a MODIFY clause starting at `from` ("(a NUMBER, b NULL)" or "a
// NUMBER") gives a column a new type; NULL, NOT NULL and DEFAULT alone
// leave the views as they are.
bool modifies_a_type(const Tokens &tokens, std::size_t from)
{
  if (from >= tokens.size())
    return false;
  std::size_t begin = from;
  std::size_t end = tokens.size();
  if (tokens[from].is_symbol("(")) {
    end = std::min(matching_paren(tokens, from), tokens.size());
    begin = from + 1;
  }
  for (auto [b, e] : split_commas(tokens, begin, end)) {
    const std::size_t column = next_code(tokens, b);
    if (column < e && read_column_type(tokens, column + 1, e).recognised)
      return true;
  }
  return false;
}

} // namespace

std::string relation_named_after(const Tokens &tokens, std::size_t keyword)
{
  std::string relation;
  read_relation(tokens, keyword + 1, relation);
  return relation;
}

std::string table_with_changed_columns(const Tokens &tokens, std::size_t table_word)
{
  std::string relation;
  const std::size_t action = read_relation(tokens, table_word + 1, relation);
  if (action >= tokens.size())
    return {};
  const std::size_t object = next_code(tokens, action + 1);
  const bool lob = object < tokens.size() && tokens[object].is("LOB");
  const bool key =
      object < tokens.size() && (tokens[object].is("PRIMARY") || tokens[object].is("UNIQUE") ||
                                 tokens[object].is("CONSTRAINT"));
  if ((tokens[action].is("MODIFY") && !lob && modifies_a_type(tokens, object)) ||
      (tokens[action].is("DROP") && !key) || tokens[action].is("RENAME")) {
    return relation;
  }
  return {};
}

void set_aside_dependent_views_first(Tokens &tokens, const std::string &relation)
{
  const std::size_t first = next_code(tokens, 0);
  if (relation.empty() || first >= tokens.size())
    return;
  const Tokens before{word("CALL", tokens[first].space),
                      word("oracompat.set_aside_dependent_views"),
                      symbol("("),
                      Token{TokenKind::String, quote_literal(relation), ""},
                      symbol(")"),
                      symbol(";")};
  tokens[first].space.assign(1, ' ');
  tokens.insert(tokens.begin() + at(first), before.begin(), before.end());
}

void replace_view_through_call(Tokens &tokens, const std::string &relation)
{
  if (relation.empty())
    return;
  const std::size_t first = next_code(tokens, 0);
  if (first < tokens.size())
    tokens[first].space.clear();
  const std::string statement = render(tokens);
  tokens =
      Tokens{word("CALL", ""), word("oracompat.replace_view"),
             symbol("("),      Token{TokenKind::String, quote_literal(relation), ""},
             symbol(","),      Token{TokenKind::String, dollar_quote(statement, "vlm_view"), " "},
             symbol(")")};
}

int compile_view(Tokens &tokens, std::size_t view_word)
{
  std::string relation;
  const std::size_t compile = read_relation(tokens, view_word + 1, relation);
  if (compile >= tokens.size() || !tokens[compile].is("COMPILE"))
    return 0;
  if (relation.empty())
    return 903;
  if (next_code(tokens, compile + 1) < tokens.size())
    return 933;
  tokens = Tokens{word("CALL", ""), word("oracompat.compile_view"), symbol("("),
                  Token{TokenKind::String, quote_literal(relation), ""}, symbol(")")};
  return 0;
}

} // namespace vlmoci::sql
