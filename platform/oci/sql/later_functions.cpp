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

// Calls f(name, open) for each word followed by "(" that no "." qualifies
// (a package's or schema's own function is left alone), until f is true.
template <class F> bool any_plain_call(const Tokens &tokens, F f)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word)
      continue;
    const std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    const std::size_t before = prev_code(tokens, i);
    if (before < tokens.size() && tokens[before].is_symbol("."))
      continue;
    if (f(tokens[i], open))
      return true;
  }
  return false;
}

} // namespace

bool wrong_argument_count(const Tokens &tokens)
{
  return any_plain_call(tokens, [&](const Token &t, std::size_t open) {
    for (const Arity &f : kFixedArity) {
      if (!t.is(f.name))
        continue;
      const std::size_t close = matching_paren(tokens, open);
      if (close < tokens.size() && split_commas(tokens, open + 1, close).size() != f.arguments)
        return true;
    }
    return false;
  });
}

std::string later_function(const Tokens &tokens)
{
  std::string found;
  any_plain_call(tokens, [&](const Token &t, std::size_t) {
    for (const char *name : kLaterFunctions) {
      if (t.is(name)) {
        found = name;
        return true;
      }
    }
    return false;
  });
  return found;
}

} // namespace vlmoci::sql
