// AGG(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY keys): AGG over the rows of
// the first (or last) rank by the keys. MIN and MAX as an ordered
// aggregate: the values ordered by the keys (reversed for LAST), then by x
// so the wanted one of the first rank comes first. Other aggregates over
// the values and keys gathered in that order, keeping the values whose
// keys equal the first ones (with OVER, `first_rank_window`):
//   (SELECT AGG(vlm_keep.vlm_value) FROM unnest(array_agg(x ORDER BY keys))
//    WITH ORDINALITY vlm_keep(vlm_value, vlm_row)
//    WHERE (array_agg(k1 ORDER BY keys))[vlm_keep.vlm_row]
//          IS NOT DISTINCT FROM (array_agg(k1 ORDER BY keys))[1] AND ...)
#include <algorithm>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The key [from, to) without its ASC, DESC or NULLS words.
std::size_t key_end(const Tokens &tokens, std::size_t from, std::size_t to)
{
  for (std::size_t k = from; k < to; ++k) {
    if (tokens[k].is("ASC") || tokens[k].is("DESC") || tokens[k].is("NULLS"))
      return k;
  }
  return to;
}

// "array_agg(<from..to> ORDER BY <order>)".
void gathered(const Tokens &tokens, std::size_t from, std::size_t to, const Tokens &order,
              Tokens &out)
{
  out.push_back(word("array_agg", ""));
  out.push_back(symbol("("));
  std::size_t first = out.size();
  out.insert(out.end(), tokens.begin() + at(from), tokens.begin() + at(to));
  if (first < out.size())
    out[first].space.clear();
  out.push_back(word("ORDER"));
  out.push_back(word("BY"));
  out.insert(out.end(), order.begin(), order.end());
  out.push_back(symbol(")"));
}

// AGG over the first rank's rows, as the scalar subquery above.
Tokens first_rank_aggregate(const Tokens &tokens, std::size_t function, std::size_t open,
                            std::size_t close, std::size_t by, std::size_t keep_close,
                            const Tokens &order)
{
  std::size_t value = next_code(tokens, open + 1);
  const bool distinct = value < close && tokens[value].is("DISTINCT");
  if (distinct)
    value = next_code(tokens, value + 1);
  Tokens out{symbol("(", tokens[function].space), word("SELECT", "")};
  out.push_back(tokens[function]);
  out.back().space = " ";
  out.push_back(symbol("("));
  if (value < close && tokens[value].is_symbol("*")) {
    out.push_back(symbol("*"));
  } else {
    if (distinct)
      out.push_back(word("DISTINCT", ""));
    out.push_back(word("vlm_keep", distinct ? " " : ""));
    out.push_back(symbol("."));
    out.push_back(word("vlm_value", ""));
  }
  out.push_back(symbol(")"));
  out.push_back(word("FROM"));
  out.push_back(word("unnest"));
  out.push_back(symbol("("));
  if (value < close && tokens[value].is_symbol("*")) {
    Tokens one{Token{TokenKind::Number, "1", ""}};
    gathered(one, 0, 1, order, out);
  } else {
    gathered(tokens, value, close, order, out);
  }
  out.push_back(symbol(")"));
  for (const char *w : {"WITH", "ORDINALITY", "vlm_keep"})
    out.push_back(word(w));
  out.push_back(symbol("("));
  out.push_back(word("vlm_value", ""));
  out.push_back(symbol(","));
  out.push_back(word("vlm_row"));
  out.push_back(symbol(")"));
  const char *joiner = "WHERE";
  for (auto [from, to] : split_commas(tokens, by + 1, keep_close)) {
    std::size_t end = key_end(tokens, from, to);
    out.push_back(word(joiner));
    joiner = "AND";
    for (int side = 0; side < 2; ++side) {
      out.push_back(symbol("(", " "));
      gathered(tokens, from, end, order, out);
      out.push_back(symbol(")"));
      out.push_back(symbol("["));
      if (side == 0) {
        out.push_back(word("vlm_keep", ""));
        out.push_back(symbol("."));
        out.push_back(word("vlm_row", ""));
      } else
        out.push_back(Token{TokenKind::Number, "1", ""});
      out.push_back(symbol("]"));
      if (side == 0) {
        for (const char *w : {"IS", "NOT", "DISTINCT", "FROM"})
          out.push_back(word(w));
      }
    }
  }
  out.push_back(symbol(")"));
  return out;
}

// AGG(x) KEEP (...) OVER (PARTITION BY p): over the whole partition ordered
// by the keys (`order`, reversed for LAST). MIN and MAX as FIRST_VALUE of x
// ordered by the keys and then x; SUM, COUNT and AVG as oracompat.keep_sum
// (keep_count, keep_avg) of the partition's values and key rows gathered in
// that order. Empty for another aggregate, DISTINCT, or a window with more
// than PARTITION BY.
Tokens first_rank_window(const Tokens &tokens, std::size_t function, std::size_t open,
                         std::size_t close, std::size_t by, std::size_t keep_close,
                         std::size_t over_open, std::size_t over_close, const Tokens &order)
{
  if (find_top_level(tokens, over_open + 1, over_close, "ORDER") < over_close)
    return {};
  std::size_t value = next_code(tokens, open + 1);
  if (value >= close || tokens[value].is("DISTINCT"))
    return {};
  Tokens window{word("OVER"), symbol("(", " ")};
  window.insert(window.end(), tokens.begin() + at(over_open + 1), tokens.begin() + at(over_close));
  window.insert(window.end(), {word("ORDER"), word("BY")});
  window.insert(window.end(), order.begin(), order.end());
  Tokens frame;
  for (const char *w : {"ROWS", "BETWEEN", "UNBOUNDED", "PRECEDING", "AND", "UNBOUNDED",
                        "FOLLOWING"})
    frame.push_back(word(w));
  frame.push_back(symbol(")"));
  const Token &f = tokens[function];
  Tokens out;
  if (f.is("MIN") || f.is("MAX")) {
    out.insert(out.end(), {word("FIRST_VALUE", f.space), symbol("(")});
    out.insert(out.end(), tokens.begin() + at(open + 1), tokens.begin() + at(close));
    out.push_back(symbol(")"));
    out.insert(out.end(), window.begin(), window.end());
    out.insert(out.end(), {symbol(","), symbol("(", " ")});
    out.insert(out.end(), tokens.begin() + at(open + 1), tokens.begin() + at(close));
    out.insert(out.end(), {symbol(")"), word(f.is("MAX") ? "DESC" : "ASC"), word("NULLS"),
                           word("LAST")});
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
  }
  const char *helper = f.is("SUM") ? "keep_sum" : f.is("COUNT") ? "keep_count" : f.is("AVG") ? "keep_avg" : nullptr;
  if (helper == nullptr)
    return {};
  out.insert(out.end(), {word("oracompat", f.space), symbol("."), word(helper, ""), symbol("("),
                         word("array_agg", ""), symbol("(")});
  if (tokens[value].is_symbol("*"))
    out.push_back(Token{TokenKind::Number, "1", ""});
  else
    out.insert(out.end(), tokens.begin() + at(open + 1), tokens.begin() + at(close));
  out.push_back(symbol(")"));
  out.insert(out.end(), window.begin(), window.end());
  out.insert(out.end(), frame.begin(), frame.end());
  out.insert(out.end(), {symbol(","), word("array_agg"), symbol("("), word("ROW", ""), symbol("(")});
  bool first_key = true;
  for (auto [from, to] : split_commas(tokens, by + 1, keep_close)) {
    if (!first_key)
      out.push_back(symbol(","));
    first_key = false;
    out.insert(out.end(), tokens.begin() + at(from), tokens.begin() + at(key_end(tokens, from, to)));
  }
  out.insert(out.end(), {symbol(")"), symbol(")")});
  out.insert(out.end(), window.begin(), window.end());
  out.insert(out.end(), frame.begin(), frame.end());
  out.push_back(symbol(")"));
  return out;
}

} // namespace

// One ORDER BY key [from, to) with its direction and null placement
// turned around: ASC NULLS LAST becomes DESC NULLS FIRST.
void reversed_order_key(const Tokens &tokens, std::size_t from, std::size_t to, Tokens &out)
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
    const bool least_or_greatest = greatest || tokens[function].is("MIN");
    if (tokens[function].kind != TokenKind::Word)
      return 933;
    std::size_t keep_open = next_code(tokens, keep + 1);
    std::size_t rank = next_code(tokens, keep_open + 1);
    std::size_t first = next_code(tokens, rank + 1);
    std::size_t order = next_code(tokens, first + 1);
    std::size_t by = next_code(tokens, order + 1);
    if (by >= tokens.size() || !tokens[keep_open].is_symbol("(") ||
        !tokens[rank].is("DENSE_RANK") ||
        !(tokens[first].is("FIRST") || tokens[first].is("LAST")) || !tokens[order].is("ORDER") ||
        !tokens[by].is("BY"))
      return 933;
    std::size_t keep_close = matching_paren(tokens, keep_open);
    if (keep_close >= tokens.size())
      return 933;
    Tokens keys;
    for (auto [from, to] : split_commas(tokens, by + 1, keep_close)) {
      if (!keys.empty())
        keys.push_back(symbol(","));
      if (tokens[first].is("FIRST"))
        keys.insert(keys.end(), tokens.begin() + at(from), tokens.begin() + at(to));
      else
        reversed_order_key(tokens, from, to, keys);
    }
    std::size_t after = next_code(tokens, keep_close + 1);
    if (after < tokens.size() && tokens[after].is("OVER")) {
      std::size_t over_open = next_code(tokens, after + 1);
      std::size_t over_close = over_open < tokens.size() && tokens[over_open].is_symbol("(")
                                   ? matching_paren(tokens, over_open)
                                   : tokens.size();
      if (over_close >= tokens.size())
        return 933;
      Tokens rewritten = first_rank_window(tokens, function, open, close, by, keep_close,
                                           over_open, over_close, keys);
      if (rewritten.empty())
        return 933;
      tokens.erase(tokens.begin() + at(function), tokens.begin() + at(over_close + 1));
      tokens.insert(tokens.begin() + at(function), rewritten.begin(), rewritten.end());
      keep = function + rewritten.size() - 1;
      continue;
    }
    if (!least_or_greatest) {
      Tokens rewritten = first_rank_aggregate(tokens, function, open, close, by, keep_close, keys);
      tokens.erase(tokens.begin() + at(function), tokens.begin() + at(keep_close + 1));
      tokens.insert(tokens.begin() + at(function), rewritten.begin(), rewritten.end());
      keep = function + rewritten.size() - 1;
      continue;
    }
    Tokens value(tokens.begin() + at(open + 1), tokens.begin() + at(close));
    Tokens rewritten{symbol("(", tokens[function].space), word("array_agg", ""), symbol("(")};
    rewritten.insert(rewritten.end(), value.begin(), value.end());
    rewritten.push_back(word("ORDER"));
    rewritten.push_back(word("BY"));
    for (auto [from, to] : split_commas(tokens, by + 1, keep_close)) {
      if (tokens[first].is("FIRST")) {
        rewritten.insert(rewritten.end(), tokens.begin() + at(from), tokens.begin() + at(to));
      } else {
        reversed_order_key(tokens, from, to, rewritten);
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
