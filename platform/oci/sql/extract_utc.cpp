// EXTRACT of a datetime field from a TIMESTAMP WITH TIME ZONE gives the
// field in UTC in Oracle; PostgreSQL gives it in the session's zone.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// Whether [b, e) is one term that surely is a TIMESTAMP WITH TIME ZONE.
bool surely_zoned(const Tokens &tokens, std::size_t b, std::size_t e)
{
  if (b >= e || tokens[b].kind != TokenKind::Word)
    return false;
  std::size_t after = next_code(tokens, b + 1);
  auto call_alone = [&] {
    if (after >= e || !tokens[after].is_symbol("("))
      return false;
    std::size_t close = matching_paren(tokens, after);
    return close < e && next_code(tokens, close + 1) >= e;
  };
  if (tokens[b].is("SYSTIMESTAMP") || tokens[b].is("CURRENT_TIMESTAMP"))
    return after >= e || call_alone();
  return (tokens[b].is("FROM_TZ") || tokens[b].is("TO_TIMESTAMP_TZ")) && call_alone();
}

} // namespace

void extract_in_utc(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !tokens[i].is("EXTRACT"))
      continue;
    std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    std::size_t close = matching_paren(tokens, open);
    std::size_t field = next_code(tokens, open + 1);
    std::size_t from = next_code(tokens, field + 1);
    std::size_t b = next_code(tokens, from + 1);
    if (close >= tokens.size() || from >= close || !tokens[from].is("FROM") ||
        !surely_zoned(tokens, b, close))
      continue;
    bool utc_field = false;
    for (const char *f : {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"})
      utc_field = utc_field || tokens[field].is(f);
    if (!utc_field)
      continue;
    tokens.insert(tokens.begin() + at(close), symbol(")"));
    const std::string space = tokens[b].space;
    tokens[b].space.clear();
    tokens.insert(tokens.begin() + at(b), {word("SYS_EXTRACT_UTC", space), symbol("(")});
  }
}

} // namespace vlmoci::sql
