#include <map>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

bool is_arithmetic(const Tokens &tokens, std::size_t i)
{
  return i < tokens.size() && (tokens[i].is_symbol("+") || tokens[i].is_symbol("-") ||
                               tokens[i].is_symbol("*") || tokens[i].is_symbol("/"));
}

// Whether the bind at i, perhaps in parentheses, is tested with IS [NOT] NULL.
bool null_tested(const Tokens &tokens, std::size_t i)
{
  std::size_t before = prev_code(tokens, i);
  std::size_t after = next_code(tokens, i + 1);
  while (before < tokens.size() && tokens[before].is_symbol("(") && after < tokens.size() &&
         tokens[after].is_symbol(")")) {
    before = prev_code(tokens, before);
    after = next_code(tokens, after + 1);
  }
  if (after >= tokens.size() || !tokens[after].is("IS"))
    return false;
  std::size_t null_word = next_code(tokens, after + 1);
  if (null_word < tokens.size() && tokens[null_word].is("NOT"))
    null_word = next_code(tokens, null_word + 1);
  return null_word < tokens.size() && tokens[null_word].is("NULL");
}

// Whether the bind at i is (the start of) a LIMIT, which PostgreSQL types.
bool in_limit(const Tokens &tokens, std::size_t i)
{
  std::size_t before = prev_code(tokens, i);
  while (before < tokens.size() && tokens[before].is_symbol("("))
    before = prev_code(tokens, before);
  return before < tokens.size() && (tokens[before].is("LIMIT") || tokens[before].is("OFFSET"));
}

// Whether the bind at i is the first argument of ROUND or TRUNC, which
// take numbers, DATEs and intervals.
bool rounded(const Tokens &tokens, std::size_t i)
{
  std::size_t open = prev_code(tokens, i);
  std::size_t after = next_code(tokens, i + 1);
  if (open >= tokens.size() || !tokens[open].is_symbol("(") || after >= tokens.size() ||
      !(tokens[after].is_symbol(",") || tokens[after].is_symbol(")")))
    return false;
  std::size_t name = prev_code(tokens, open);
  return name < tokens.size() &&
         (tokens[name].is("ORACOMPAT.ROUND") || tokens[name].is("ORACOMPAT.TRUNC"));
}

} // namespace

void type_untyped_binds(Tokens &tokens)
{
  std::map<std::string, int> uses;
  for (const Token &t : tokens) {
    if (t.kind == TokenKind::Bind)
      ++uses[t.text];
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Bind || uses[tokens[i].text] != 1)
      continue;
    Token bind = tokens[i];
    bind.space.clear();
    Tokens typed;
    if (null_tested(tokens, i)) {
      typed = {
          word("CAST", tokens[i].space), symbol("("), bind, word("AS"), word("text"), symbol(")")};
    } else if (rounded(tokens, i) ||
               (!in_limit(tokens, i) && (is_arithmetic(tokens, prev_code(tokens, i)) ||
                                         is_arithmetic(tokens, next_code(tokens, i + 1))))) {
      typed = {word("oracompat.arithmetic_operand", tokens[i].space), symbol("("), bind,
               symbol(")")};
    } else {
      continue;
    }
    tokens.erase(tokens.begin() + at(i));
    tokens.insert(tokens.begin() + at(i), typed.begin(), typed.end());
    i += typed.size() - 1;
  }
}

} // namespace vlmoci::sql
