#include <cmath>
#include <cstdlib>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The number after `i` (and after BY), with its sign; false when none.
bool option_value(const Tokens &tokens, std::size_t i, long double &value)
{
  std::size_t n = next_code(tokens, i + 1);
  if (n < tokens.size() && tokens[n].is("BY"))
    n = next_code(tokens, n + 1);
  const bool negative = n < tokens.size() && tokens[n].is_symbol("-");
  if (negative)
    n = next_code(tokens, n + 1);
  if (n >= tokens.size() || tokens[n].kind != TokenKind::Number)
    return false;
  value = std::strtold(tokens[n].text.c_str(), nullptr) * (negative ? -1 : 1);
  return true;
}

} // namespace

int sequence_clause_error(const Tokens &tokens, std::size_t from, bool altering)
{
  long double increment = 1, low = 0, high = 0;
  bool low_given = false, high_given = false;
  for (std::size_t i = next_code(tokens, from); i < tokens.size(); i = next_code(tokens, i + 1)) {
    const Token &t = tokens[i];
    if (altering && t.is("START"))
      return 2283;
    long double value = 0;
    if (t.is("CACHE") && option_value(tokens, i, value) && value < 2)
      return 4010;
    if (t.is("INCREMENT") && option_value(tokens, i, value))
      increment = value;
    if (t.is("MINVALUE") && option_value(tokens, i, value))
      low = value, low_given = true;
    if (t.is("MAXVALUE") && option_value(tokens, i, value))
      high = value, high_given = true;
  }
  if (altering || increment == 0)
    return 0;
  // An ascending sequence starts its range at 1 unless told, a descending
  // one ends it at -1.
  if (increment > 0 ? !high_given : !low_given)
    return 0;
  if (!low_given)
    low = 1;
  if (!high_given)
    high = -1;
  return high > low && std::fabs(increment) > high - low ? 4005 : 0;
}

} // namespace vlmoci::sql
