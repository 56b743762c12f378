// MIN(x) and MAX(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY keys): the rows
// of the first (or last) rank by the keys, then their least or greatest x.
// As an ordered aggregate: the values ordered by the keys (reversed for
// LAST), then by x so the wanted one of the first rank comes first.
#include <algorithm>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// One ORDER BY key [from, to) with its direction and null placement
// turned around: ASC NULLS LAST becomes DESC NULLS FIRST.
void reversed_key(const Tokens &tokens, std::size_t from, std::size_t to, Tokens &out)
{
  bool descending = false;
  bool nulls_first_written = false;
  bool nulls_written = false;
  std::size_t end = to;
  for (std::size_t k = from; k < to; ++k) {
    const Token &t = tokens[k];
    if (t.is("ASC") || t.is("DESC") || t.is("NULLS")) {
      end = std::min(end, k);
      descending = descending || t.is("DESC");
      if (t.is("NULLS")) {
        nulls_written = true;
        std::size_t which = next_code(tokens, k + 1);
        nulls_first_written = which < to && tokens[which].is("FIRST");
      }
    }
  }
  // Nulls sort as the greatest values unless told otherwise.
  const bool nulls_first = nulls_written ? nulls_first_written : descending;
  out.insert(out.end(), tokens.begin() + at(from), tokens.begin() + at(end));
  out.push_back(word(descending ? "ASC" : "DESC"));
  out.push_back(word("NULLS"));
  out.push_back(word(nulls_first ? "LAST" : "FIRST"));
}

} // namespace

int rewrite_keep_aggregates(Tokens &tokens)
{
  for (std::size_t keep = 0; keep < tokens.size(); ++keep) {
    if (!tokens[keep].is("KEEP"))
      continue;
    std::size_t close = prev_code(tokens, keep);
    if (close >= tokens.size() || !tokens[close].is_symbol(")"))
      continue;
    std::size_t open = close;
    for (int depth = 0; open < tokens.size(); --open) {
      depth += tokens[open].is_symbol(")") ? 1 : tokens[open].is_symbol("(") ? -1 : 0;
      if (depth == 0)
        break;
    }
    if (open >= tokens.size())
      return 933;
    std::size_t function = prev_code(tokens, open);
    if (function >= tokens.size())
      return 933;
    const bool greatest = tokens[function].is("MAX");
    if (!greatest && !tokens[function].is("MIN"))
      return 933;
    std::size_t keep_open = next_code(tokens, keep + 1);
    std::size_t rank = next_code(tokens, keep_open + 1);
    std::size_t first = next_code(tokens, rank + 1);
    std::size_t order = next_code(tokens, first + 1);
    std::size_t by = next_code(tokens, order + 1);
    if (by >= tokens.size() || !tokens[keep_open].is_symbol("(") ||
        !tokens[rank].is("DENSE_RANK") || !(tokens[first].is("FIRST") || tokens[first].is("LAST")) ||
        !tokens[order].is("ORDER") || !tokens[by].is("BY"))
      return 933;
    std::size_t keep_close = matching_paren(tokens, keep_open);
    if (keep_close >= tokens.size())
      return 933;
    std::size_t after = next_code(tokens, keep_close + 1);
    if (after < tokens.size() && tokens[after].is("OVER"))
      return 933; // a window's aggregates take no ORDER BY here
    Tokens value(tokens.begin() + at(open + 1), tokens.begin() + at(close));
    Tokens rewritten{symbol("(", tokens[function].space), word("array_agg", ""), symbol("(")};
    rewritten.insert(rewritten.end(), value.begin(), value.end());
    rewritten.push_back(word("ORDER"));
    rewritten.push_back(word("BY"));
    for (auto [from, to] : split_commas(tokens, by + 1, keep_close)) {
      if (tokens[first].is("FIRST")) {
        rewritten.insert(rewritten.end(), tokens.begin() + at(from), tokens.begin() + at(to));
      } else {
        reversed_key(tokens, from, to, rewritten);
      }
      rewritten.push_back(symbol(","));
    }
    rewritten.push_back(symbol("(", " "));
    rewritten.insert(rewritten.end(), value.begin(), value.end());
    rewritten.push_back(symbol(")"));
    rewritten.push_back(word(greatest ? "DESC" : "ASC"));
    rewritten.push_back(word("NULLS"));
    rewritten.push_back(word("LAST"));
    rewritten.push_back(symbol(")"));
    rewritten.push_back(symbol(")"));
    rewritten.push_back(symbol("["));
    rewritten.push_back(Token{TokenKind::Number, "1", ""});
    rewritten.push_back(symbol("]"));
    tokens.erase(tokens.begin() + at(function), tokens.begin() + at(keep_close + 1));
    tokens.insert(tokens.begin() + at(function), rewritten.begin(), rewritten.end());
    keep = function + rewritten.size() - 1;
  }
  return 0;
}

} // namespace vlmoci::sql
