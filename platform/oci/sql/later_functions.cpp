// Functions of later Oracle releases that PostgreSQL happens to have:
// unknown names to Oracle 9i SQL.
#include <array>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

constexpr std::array kLaterFunctions = {"REGEXP_LIKE", "REGEXP_SUBSTR", "REGEXP_INSTR",
                                        "REGEXP_REPLACE", "REGEXP_COUNT"};

} // namespace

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
