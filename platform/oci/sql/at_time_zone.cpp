// "x AT TIME ZONE z" and "x AT LOCAL": Oracle takes a TIMESTAMP without a
// zone as the session's local time and an offset '-05:00' as behind UTC;
// PostgreSQL reads the first as local to z and the second as a POSIX zone
// (ahead of UTC). x becomes a timestamptz and z a setting PostgreSQL reads
// as Oracle means it (oracompat.zone_setting).
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The first token of the primary that ends at `last`: a literal, bind or
// name (dotted), a call, a parenthesised expression, a TIMESTAMP literal;
// tokens.size() when none.
std::size_t primary_start(const Tokens &tokens, std::size_t last)
{
  if (last >= tokens.size())
    return tokens.size();
  std::size_t k = last;
  if (tokens[k].is_symbol(")")) {
    int depth = 0;
    for (;; --k) {
      if (tokens[k].is_symbol(")"))
        ++depth;
      else if (tokens[k].is_symbol("(") && --depth == 0)
        break;
      if (k == 0)
        return tokens.size();
    }
    std::size_t before = prev_code(tokens, k);
    if (before >= tokens.size() || !is_name(tokens[before]))
      return k;
    k = before;
  } else if (tokens[k].kind == TokenKind::String) {
    std::size_t before = prev_code(tokens, k);
    return before < tokens.size() && tokens[before].is("TIMESTAMP") ? before : k;
  } else if (tokens[k].kind == TokenKind::Bind || tokens[k].kind == TokenKind::Number) {
    return k;
  } else if (!is_name(tokens[k])) {
    return tokens.size();
  }
  // A dotted name: t.c, pkg.f(...).
  for (std::size_t dot = prev_code(tokens, k); dot < tokens.size() && tokens[dot].is_symbol(".");
       dot = prev_code(tokens, k)) {
    std::size_t name = prev_code(tokens, dot);
    if (name >= tokens.size() || !is_name(tokens[name]))
      break;
    k = name;
  }
  return k;
}

// The end of the zone operand that starts at k: a literal, a bind, a name
// or call, a parenthesised expression; k when none.
std::size_t zone_end(const Tokens &tokens, std::size_t k)
{
  if (k >= tokens.size())
    return k;
  if (tokens[k].kind == TokenKind::String || tokens[k].kind == TokenKind::Bind)
    return k + 1;
  if (tokens[k].is_symbol("("))
    return matching_paren(tokens, k) < tokens.size() ? matching_paren(tokens, k) + 1 : k;
  if (tokens[k].kind != TokenKind::Word)
    return k;
  std::size_t open = next_code(tokens, k + 1);
  if (open < tokens.size() && tokens[open].is_symbol("(")) {
    std::size_t close = matching_paren(tokens, open);
    return close < tokens.size() ? close + 1 : k;
  }
  return k + 1;
}

} // namespace

void rewrite_at_time_zone(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !tokens[i].is("AT"))
      continue;
    std::size_t next = next_code(tokens, i + 1);
    if (next >= tokens.size())
      continue;
    std::size_t zone = tokens.size(), end = tokens.size();
    const bool local = tokens[next].is("LOCAL");
    if (local) {
      end = next + 1;
    } else {
      std::size_t second = next_code(tokens, next + 1);
      if (!tokens[next].is("TIME") || second >= tokens.size() || !tokens[second].is("ZONE"))
        continue;
      zone = next_code(tokens, second + 1);
      end = zone_end(tokens, zone);
      if (end == zone)
        continue;
    }
    const std::size_t last = prev_code(tokens, i);
    const std::size_t first = primary_start(tokens, last);
    if (first >= i)
      continue;
    // z first, then x: positions before the zone stay where they are.
    Tokens setting = {
        word("AT", tokens[i].space), word("TIME"), word("ZONE"), word("oracompat"), symbol("."),
        word("zone_setting", ""),    symbol("(")};
    if (local) {
      setting.push_back(word("current_setting", ""));
      setting.push_back(symbol("("));
      setting.push_back(Token{TokenKind::String, "'TimeZone'", ""});
      setting.push_back(symbol(")"));
    } else {
      Tokens operand(tokens.begin() + at(zone), tokens.begin() + at(end));
      operand.front().space.clear();
      setting.insert(setting.end(), operand.begin(), operand.end());
    }
    setting.push_back(symbol(")"));
    tokens.erase(tokens.begin() + at(i), tokens.begin() + at(end));
    tokens.insert(tokens.begin() + at(i), setting.begin(), setting.end());
    tokens.insert(tokens.begin() + at(last + 1), {word("AS"), word("timestamptz"), symbol(")")});
    const std::string space = tokens[first].space;
    tokens[first].space.clear();
    tokens.insert(tokens.begin() + at(first), {word("CAST", space), symbol("(")});
    i += setting.size() + 4;
  }
}

} // namespace vlmoci::sql
