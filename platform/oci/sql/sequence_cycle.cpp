#include <cmath>
#include <cstdlib>

#include "sql/passes.h"

namespace vlmoci::sql
{

int sequence_cycle_error(const Tokens &tokens, std::size_t from)
{
  bool cycle = false;
  long double cache = 20; // Oracle's default
  long double increment = 1;
  long double low = 0, high = 0;
  bool low_given = false, high_given = false;
  for (std::size_t i = next_code(tokens, from); i < tokens.size(); i = next_code(tokens, i + 1)) {
    const Token &t = tokens[i];
    if (t.is("CYCLE"))
      cycle = true;
    if (t.is("NOCACHE"))
      cache = 1;
    if (!(t.is("CACHE") || t.is("INCREMENT") || t.is("MINVALUE") || t.is("MAXVALUE")))
      continue;
    std::size_t n = next_code(tokens, i + 1);
    if (n < tokens.size() && tokens[n].is("BY"))
      n = next_code(tokens, n + 1);
    bool negative = n < tokens.size() && tokens[n].is_symbol("-");
    if (negative)
      n = next_code(tokens, n + 1);
    if (n >= tokens.size() || tokens[n].kind != TokenKind::Number)
      continue;
    long double value = std::strtold(tokens[n].text.c_str(), nullptr) * (negative ? -1 : 1);
    if (t.is("CACHE"))
      cache = value;
    else if (t.is("INCREMENT"))
      increment = value;
    else if (t.is("MINVALUE"))
      low = value, low_given = true;
    else
      high = value, high_given = true;
    i = n;
  }
  if (!cycle || increment == 0)
    return 0;
  // Unbounded ends are so far apart that any cache fits.
  if (!low_given && increment < 0)
    return 0;
  if (!high_given && increment > 0)
    return 0;
  if (!low_given)
    low = 1;
  if (!high_given)
    high = -1;
  // The cache must hold fewer than CEIL(MAXVALUE - MINVALUE) / ABS(INCREMENT).
  const long double values = std::ceil(high - low) / std::fabs(increment);
  return cache > 1 && cache >= values ? 4013 : 0;
}

} // namespace vlmoci::sql
