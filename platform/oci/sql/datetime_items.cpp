// Select-list items of datetime arithmetic over a term that surely is a
// TIMESTAMP. PostgreSQL gives such a result without the type modifier by
// which the call layer tells a TIMESTAMP from a DATE, or the difference of
// two timestamps (an INTERVAL) from that of two DATEs (a number of days):
// the item goes through oracompat.typed_datetime, whose result carries it.
#include <cstdlib>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

// Whether [b, e) is the call "f(...)" alone.
bool call_alone(const Tokens &tokens, std::size_t b, std::size_t e)
{
  std::size_t open = next_code(tokens, b + 1);
  if (open >= e || !tokens[open].is_symbol("("))
    return false;
  std::size_t close = matching_paren(tokens, open);
  return close < e && next_code(tokens, close + 1) >= e;
}

// Whether the term [b, e) surely is a TIMESTAMP [WITH TIME ZONE]: the
// statement's time, a TIMESTAMP literal, a call of a function giving one,
// a CAST to one.
bool surely_timestamp(const Tokens &tokens, std::size_t b, std::size_t e)
{
  b = next_code(tokens, b);
  if (b >= e || tokens[b].kind != TokenKind::Word)
    return false;
  const Token &t = tokens[b];
  std::size_t after = next_code(tokens, b + 1);
  if (t.is("SYSTIMESTAMP") || t.is("CURRENT_TIMESTAMP") || t.is("LOCALTIMESTAMP"))
    return after >= e || call_alone(tokens, b, e);
  if (t.is("TIMESTAMP"))
    return after < e && tokens[after].kind == TokenKind::String &&
           next_code(tokens, after + 1) >= e;
  for (const char *f : {"TO_TIMESTAMP", "TO_TIMESTAMP_TZ", "FROM_TZ", "SYS_EXTRACT_UTC"}) {
    if (t.is(f))
      return call_alone(tokens, b, e);
  }
  if (t.is("CAST") && call_alone(tokens, b, e)) {
    std::size_t close = matching_paren(tokens, after);
    std::size_t as = find_top_level(tokens, after + 1, close, "AS");
    std::size_t type = next_code(tokens, as + 1);
    return as < close && type < close && tokens[type].is("TIMESTAMP");
  }
  return false;
}

// The item without its alias: [b, end of the expression).
std::size_t expression_end(const Tokens &tokens, std::size_t b, std::size_t e)
{
  std::size_t last = prev_code(tokens, e);
  if (last >= e || last < b || !is_name(tokens[last]))
    return e;
  // The field that ends an interval literal ("INTERVAL '1' DAY").
  if (tokens[last].kind == TokenKind::Word) {
    for (const char *field : {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"}) {
      if (tokens[last].is(field))
        return e;
    }
  }
  std::size_t before = prev_code(tokens, last);
  if (before >= e || before < b)
    return e;
  const Token &p = tokens[before];
  if (p.kind == TokenKind::Word && p.is("AS"))
    return before;
  const bool ends_operand = is_name(p) || p.kind == TokenKind::String ||
                            p.kind == TokenKind::Number || p.kind == TokenKind::Bind ||
                            p.is_symbol(")");
  return ends_operand && !(p.kind == TokenKind::Word && p.is("TIMESTAMP")) ? last : e;
}

// The terms of [b, e) split at its binary + and - of depth 0; none when it
// holds other operators or words of depth 0 that make it no sum (CASE, ||,
// comparisons).
std::vector<Range> sum_terms(const Tokens &tokens, std::size_t b, std::size_t e)
{
  std::vector<Range> terms;
  std::size_t start = b;
  bool operand_before = false;
  for (std::size_t k = next_code(tokens, b); k < e; k = next_code(tokens, k + 1)) {
    const Token &t = tokens[k];
    if (t.is_symbol("(")) {
      k = matching_paren(tokens, k);
      if (k >= e)
        return {};
      operand_before = true;
      continue;
    }
    if ((t.is_symbol("+") || t.is_symbol("-")) && operand_before) {
      terms.emplace_back(start, k);
      start = k + 1;
      operand_before = false;
      continue;
    }
    if (t.kind == TokenKind::Symbol && !t.is_symbol(".") && !t.is_symbol("*") &&
        !t.is_symbol("/") && !t.is_symbol("+") && !t.is_symbol("-"))
      return {};
    if (t.kind == TokenKind::Word && (t.is("CASE") || t.is("END") || t.is("AS")))
      return {};
    operand_before = t.kind != TokenKind::Symbol || t.is_symbol(")");
  }
  terms.emplace_back(start, e);
  return terms;
}

// A term that is a number alone (signs aside): TIMESTAMP plus or minus a
// number is a DATE.
bool number_term(const Tokens &tokens, Range term)
{
  std::size_t k = next_code(tokens, term.first);
  while (k < term.second && (tokens[k].is_symbol("-") || tokens[k].is_symbol("+")))
    k = next_code(tokens, k + 1);
  return k < term.second && tokens[k].kind == TokenKind::Number &&
         next_code(tokens, k + 1) >= term.second;
}

// The item [b, e): wrapped, with the name PostgreSQL gave it unless it has
// an alias. Returns how many tokens were added.
std::size_t type_item(Tokens &tokens, std::size_t b, std::size_t e)
{
  const std::size_t end = expression_end(tokens, b, e);
  const std::vector<Range> terms = sum_terms(tokens, b, end);
  if (terms.empty())
    return 0;
  bool timestamp = false;
  for (Range term : terms) {
    if (number_term(tokens, term))
      return 0;
    timestamp = timestamp || surely_timestamp(tokens, term.first, term.second);
  }
  const std::size_t first = next_code(tokens, b);
  if (!timestamp || first >= end)
    return 0;
  // The statement's time alone is typed already.
  if (terms.size() == 1 &&
      (tokens[first].is("SYSTIMESTAMP") || tokens[first].is("CURRENT_TIMESTAMP") ||
       tokens[first].is("LOCALTIMESTAMP") || tokens[first].is("CAST")))
    return 0;
  Tokens name;
  if (end == e) {
    Token alias{TokenKind::PostgresName, terms.size() > 1 ? "?column?" : lower(tokens[first].text),
                " "};
    name = {word("AS"), alias};
  }
  const std::size_t added = name.size() + 5;
  tokens.insert(tokens.begin() + at(end), name.begin(), name.end());
  tokens.insert(tokens.begin() + at(end), symbol(")"));
  const std::string space = tokens[first].space;
  tokens[first].space.clear();
  tokens.insert(tokens.begin() + at(first),
                {word("oracompat", space), symbol("."), word("typed_datetime", ""), symbol("(")});
  return added;
}

} // namespace

void type_datetime_items(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !tokens[i].is("SELECT"))
      continue;
    std::size_t first = next_code(tokens, i + 1);
    if (first < tokens.size() &&
        (tokens[first].is("DISTINCT") || tokens[first].is("UNIQUE") || tokens[first].is("ALL")))
      first = next_code(tokens, first + 1);
    const std::size_t level_end = query_level(tokens, i).second;
    std::size_t list_end = std::min(find_top_level(tokens, first, level_end, "FROM"),
                                    find_top_level(tokens, first, level_end, "INTO"));
    if (first >= list_end || list_end > tokens.size())
      continue;
    std::size_t added = 0;
    for (auto [b, e] : split_commas(tokens, first, list_end))
      added += type_item(tokens, b + added, e + added);
  }
}

void drop_full_second_fractions(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !tokens[i].is("SECOND"))
      continue;
    std::size_t to = prev_code(tokens, i);
    std::size_t open = next_code(tokens, i + 1);
    if (to >= tokens.size() || !tokens[to].is("TO") || open >= tokens.size() ||
        !tokens[open].is_symbol("("))
      continue;
    std::size_t n = next_code(tokens, open + 1);
    std::size_t close = n < tokens.size() ? next_code(tokens, n + 1) : n;
    if (close >= tokens.size() || !tokens[close].is_symbol(")") ||
        tokens[n].kind != TokenKind::Number || std::atoi(tokens[n].text.c_str()) < 6)
      continue;
    tokens.erase(tokens.begin() + at(open), tokens.begin() + at(close + 1));
  }
}

} // namespace vlmoci::sql
