// Windows whose RANGE frame has an offset that is a number: Oracle counts
// it in days over a DATE key, PostgreSQL takes only an interval there.
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

// Whether the frame bound starting at k ("n PRECEDING", "n FOLLOWING") has
// an offset other than an INTERVAL; `end` is where the bound ends.
bool number_offset(const Tokens &tokens, std::size_t k, std::size_t end)
{
  k = next_code(tokens, k);
  if (k >= end || tokens[k].is("UNBOUNDED") || tokens[k].is("CURRENT") || tokens[k].is("INTERVAL"))
    return false;
  std::size_t last = prev_code(tokens, end);
  return last < end && (tokens[last].is("PRECEDING") || tokens[last].is("FOLLOWING"));
}

// The window at [open, close] (its parentheses): the key of "ORDER BY key
// RANGE ..." in oracompat.range_key() when a bound is a number.
void wrap_range_key(Tokens &tokens, std::size_t open, std::size_t close)
{
  std::size_t order = find_top_level(tokens, open + 1, close, "ORDER");
  std::size_t range = find_top_level(tokens, open + 1, close, "RANGE");
  std::size_t by = next_code(tokens, order + 1);
  if (order >= close || range >= close || range < order || by >= range || !tokens[by].is("BY"))
    return;
  auto keys = split_commas(tokens, by + 1, range);
  if (keys.size() != 1)
    return;
  bool offset = false;
  if (std::size_t between = next_code(tokens, range + 1);
      between < close && tokens[between].is("BETWEEN")) {
    std::size_t and_word = find_top_level(tokens, between + 1, close, "AND");
    offset = and_word < close && (number_offset(tokens, between + 1, and_word) ||
                                  number_offset(tokens, and_word + 1, close));
  } else {
    offset = number_offset(tokens, range + 1, close);
  }
  if (!offset)
    return;
  std::size_t key_end = keys[0].second;
  for (const char *w : {"ASC", "DESC", "NULLS"})
    key_end = std::min(key_end, find_top_level(tokens, keys[0].first, keys[0].second, w));
  std::size_t first = next_code(tokens, keys[0].first);
  if (first >= key_end)
    return;
  tokens.insert(tokens.begin() + at(key_end), symbol(")"));
  const std::string space = tokens[first].space;
  tokens[first].space.clear();
  tokens.insert(tokens.begin() + at(first),
                {word("oracompat", space), symbol("."), word("range_key", ""), symbol("(")});
}

} // namespace

void number_range_keys(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!(tokens[i].kind == TokenKind::Word && tokens[i].is("OVER")))
      continue;
    std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    std::size_t close = matching_paren(tokens, open);
    if (close < tokens.size() && find_top_level(tokens, open + 1, close, "RANGE") < close)
      wrap_range_key(tokens, open, close);
  }
}

} // namespace vlmoci::sql
