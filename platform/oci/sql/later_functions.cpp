// Calls Oracle 9i SQL refuses where PostgreSQL has an answer: functions of
// later releases, and functions PostgreSQL takes with other argument counts.
#include <array>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

constexpr std::array kLaterFunctions = {"REGEXP_LIKE", "REGEXP_SUBSTR", "REGEXP_INSTR",
                                        "REGEXP_REPLACE", "REGEXP_COUNT"};

struct Arity {
  const char *name;
  std::size_t arguments;
};

// PostgreSQL's CONCAT takes any number of arguments.
constexpr std::array kFixedArity = {Arity{"CONCAT", 2}, Arity{"NVL", 2}};

} // namespace

bool wrong_argument_count(const Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (t.kind != TokenKind::Word)
      continue;
    const std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    const std::size_t before = prev_code(tokens, i);
    if (before < tokens.size() && tokens[before].is_symbol("."))
      continue;
    for (const Arity &f : kFixedArity) {
      if (!t.is(f.name))
        continue;
      const std::size_t close = matching_paren(tokens, open);
      if (close < tokens.size() && split_commas(tokens, open + 1, close).size() != f.arguments)
        return true;
    }
  }
  return false;
}

std::string later_function(const Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (t.kind != TokenKind::Word)
      continue;
    const std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    const std::size_t before = prev_code(tokens, i);
    if (before < tokens.size() && tokens[before].is_symbol("."))
      continue; // a package's or schema's own function
    for (const char *name : kLaterFunctions) {
      if (t.is(name))
        return name;
    }
  }
  return {};
}

} // namespace vlmoci::sql
