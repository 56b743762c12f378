// Aggregate and analytic forms PostgreSQL writes otherwise or lacks:
//   MAX(SUM(x)) ... GROUP BY d  the outer function over the grouped query
//                                (sql/nested_group_functions.cpp)
//   AVG(x)                       SUM(x) over COUNT(x), with NUMBER's digits
//   VARIANCE, STDDEV (0 for one row), VAR_POP ..., COVAR_POP, CORR,
//   REGR_SLOPE ...               those of the compatibility schema, in NUMBERs
//   GROUPING_ID(a, b)            GROUPING(a, b), the same bit vector
//   COUNT|SUM|AVG(DISTINCT x) OVER (w)
//                                over the window's values, distinct, as an
//                                array (window aggregates take no DISTINCT)
//   MIN|MAX(DISTINCT x) OVER (w) without the DISTINCT
//   CUME_DIST() OVER (w), PERCENT_RANK() OVER (w), and the hypothetical
//   CUME_DIST(v), PERCENT_RANK(v) WITHIN GROUP (ORDER BY k)
//                                as NUMBER quotients of counts and ranks
//   PERCENTILE_CONT|DISC(p) WITHIN GROUP (ORDER BY x) [OVER (w)]
//                                over the sorted non-null values of x
//   x op ANY|SOME|ALL (a, b, ...) over (VALUES (a), (b), ...), one literal too
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

class AggregateRewriter
{
public:
  explicit AggregateRewriter(const Tokens &in) : in_(in) {}

  Tokens run()
  {
    for (std::size_t i = 0; i < in_.size();) {
      std::size_t next_i = rewrite_at(i);
      if (next_i == 0) {
        out_.push_back(in_[i]);
        ++i;
      } else {
        i = next_i;
      }
    }
    return std::move(out_);
  }

private:
  const Tokens &in_;
  Tokens out_;

  std::size_t next(std::size_t from) const
  {
    return next_code(in_, from);
  }

  void append(std::size_t from, std::size_t to)
  {
    out_.insert(out_.end(), in_.begin() + at(from), in_.begin() + at(to));
  }

  // The tokens [from, to) written right after an opening parenthesis.
  void append_first(std::size_t from, std::size_t to)
  {
    std::size_t first = out_.size();
    append(from, to);
    if (first < out_.size())
      out_[first].space.clear();
  }

  // Index past "OVER (...)" starting at `over`, or 0 when there is none.
  std::size_t window_end(std::size_t over) const
  {
    if (over >= in_.size() || !in_[over].is("OVER"))
      return 0;
    std::size_t open = next(over + 1);
    if (open >= in_.size() || !in_[open].is_symbol("("))
      return 0;
    std::size_t close = matching_paren(in_, open);
    return close < in_.size() ? close + 1 : 0;
  }

  // Rewrites a form starting at i; the index after it, or 0 to copy in_[i].
  std::size_t rewrite_at(std::size_t i)
  {
    const Token &t = in_[i];
    if (t.kind != TokenKind::Word)
      return 0;
    if (t.is("ANY") || t.is("SOME") || t.is("ALL"))
      return any_of_list(i);
    std::size_t open = next(i + 1);
    if (open >= in_.size() || !in_[open].is_symbol("("))
      return 0;
    std::size_t before = prev_code(in_, i);
    if (before < in_.size() && in_[before].is_symbol("."))
      return 0; // a function of a schema or package
    std::size_t close = matching_paren(in_, open);
    if (close >= in_.size())
      return 0;
    if (t.is("GROUPING_ID")) {
      out_.push_back(word("GROUPING", t.space));
      return open;
    }
    static constexpr const char *kNumberStatistics[] = {
        "VARIANCE",  "STDDEV",     "VAR_POP",   "VAR_SAMP",   "STDDEV_POP",     "STDDEV_SAMP",
        "COVAR_POP", "COVAR_SAMP", "CORR",      "REGR_SLOPE", "REGR_INTERCEPT", "REGR_COUNT",
        "REGR_R2",   "REGR_AVGX",  "REGR_AVGY", "REGR_SXX",   "REGR_SYY",       "REGR_SXY"};
    for (const char *name : kNumberStatistics) {
      if (t.is(name)) {
        out_.push_back(word("oracompat." + lower(name), t.space));
        return open;
      }
    }
    if (t.is("COUNT") || t.is("SUM") || t.is("AVG") || t.is("MIN") || t.is("MAX")) {
      std::size_t end = distinct_over_window(i, open, close);
      return end == 0 && t.is("AVG") ? average(i, open, close) : end;
    }
    if ((t.is("CUME_DIST") || t.is("PERCENT_RANK")) && next(open + 1) == close)
      return distribution_over_window(i, close);
    if (t.is("CUME_DIST") || t.is("PERCENT_RANK"))
      return hypothetical_distribution(i, open, close);
    if (t.is("PERCENTILE_CONT") || t.is("PERCENTILE_DISC"))
      return percentile(i, open, close);
    return 0;
  }

  std::size_t distinct_over_window(std::size_t i, std::size_t open, std::size_t close)
  {
    std::size_t distinct = next(open + 1);
    if (distinct >= close || !in_[distinct].is("DISTINCT"))
      return 0;
    std::size_t over = next(close + 1);
    std::size_t end = window_end(over);
    if (end == 0)
      return 0;
    const Token &t = in_[i];
    if (t.is("MIN") || t.is("MAX")) {
      out_.push_back(t);
      out_.push_back(in_[open]);
      append_first(distinct + 1, end);
      return end;
    }
    const char *name = t.is("COUNT") ? "oracompat.count_distinct"
                       : t.is("SUM") ? "oracompat.sum_distinct"
                                     : "oracompat.avg_distinct";
    out_.push_back(word(name, t.space));
    out_.push_back(symbol("("));
    out_.push_back(word("array_agg", ""));
    out_.push_back(symbol("("));
    append_first(distinct + 1, close + 1);
    append(over, end);
    out_.push_back(symbol(")"));
    return end;
  }

  // AVG(x) [OVER (w)] as oracompat.average(SUM(x) [OVER (w)], COUNT(x)
  // [OVER (w)]): a NUMBER quotient with NUMBER's digits.
  std::size_t average(std::size_t i, std::size_t open, std::size_t close)
  {
    std::size_t end = window_end(next(close + 1));
    if (end == 0)
      end = close + 1;
    out_.push_back(word("oracompat.average", in_[i].space));
    out_.push_back(symbol("("));
    out_.push_back(word("SUM", ""));
    append(open, end);
    out_.push_back(symbol(","));
    out_.push_back(word("COUNT"));
    append(open, end);
    out_.push_back(symbol(")"));
    return end;
  }

  // The window's PARTITION BY part as "(PARTITION BY ...)" (or "()").
  void append_partition(std::size_t window_open, std::size_t window_close)
  {
    std::size_t order = find_top_level(in_, window_open + 1, window_close, "ORDER");
    out_.push_back(symbol("(", " "));
    append(window_open + 1, order);
    out_.push_back(symbol(")"));
  }

  // CUME_DIST: rows up to the current one's peers over the partition's rows.
  // PERCENT_RANK: (rank - 1) over (rows - 1), 0 for a single row.
  std::size_t distribution_over_window(std::size_t i, std::size_t close)
  {
    std::size_t over = next(close + 1);
    std::size_t end = window_end(over);
    if (end == 0)
      return 0;
    std::size_t window_open = next(over + 1);
    std::size_t window_close = end - 1;
    const bool cume = in_[i].is("CUME_DIST");
    if (!cume) {
      out_.push_back(word("COALESCE", in_[i].space));
      out_.push_back(symbol("("));
    }
    out_.push_back(symbol("(", cume ? in_[i].space : ""));
    out_.push_back(word(cume ? "COUNT" : "RANK", ""));
    out_.push_back(symbol("("));
    if (cume)
      out_.push_back(symbol("*"));
    out_.push_back(symbol(")"));
    out_.push_back(word("OVER"));
    append(window_open, end);
    if (!cume) {
      out_.push_back(symbol("-", " "));
      out_.push_back(Token{TokenKind::Number, "1", " "});
    }
    out_.push_back(symbol(")"));
    out_.push_back(symbol("/", " "));
    out_.push_back(symbol("(", " "));
    if (!cume) {
      out_.push_back(word("NULLIF", ""));
      out_.push_back(symbol("("));
    }
    out_.push_back(word("COUNT", ""));
    out_.push_back(symbol("("));
    out_.push_back(symbol("*"));
    out_.push_back(symbol(")"));
    out_.push_back(word("OVER"));
    append_partition(window_open, window_close);
    if (!cume) {
      out_.push_back(symbol("-", " "));
      out_.push_back(Token{TokenKind::Number, "1", " "});
      out_.push_back(symbol(","));
      out_.push_back(Token{TokenKind::Number, "0", " "});
      out_.push_back(symbol(")"));
    }
    out_.push_back(symbol(")"));
    if (!cume) {
      out_.push_back(symbol(","));
      out_.push_back(Token{TokenKind::Number, "0", " "});
      out_.push_back(symbol(")"));
    }
    return end;
  }

  // The WITHIN GROUP (ORDER BY ...) after a call closing at close: the
  // index of its BY and of its closing parenthesis, or {0, 0} without one.
  std::pair<std::size_t, std::size_t> within_group(std::size_t close) const
  {
    std::size_t within = next(close + 1);
    std::size_t group = next(within + 1);
    std::size_t group_open = next(group + 1);
    std::size_t order = next(group_open + 1);
    std::size_t by = next(order + 1);
    if (by >= in_.size() || !in_[within].is("WITHIN") || !in_[group].is("GROUP") ||
        !in_[group_open].is_symbol("(") || !in_[order].is("ORDER") || !in_[by].is("BY"))
      return {0, 0};
    std::size_t group_close = matching_paren(in_, group_open);
    if (group_close >= in_.size())
      return {0, 0};
    return {by, group_close};
  }

  // The hypothetical row's CUME_DIST(v) WITHIN GROUP (ORDER BY k): the
  // rows up to its peers and itself over the rows and itself,
  //   (COUNT(*) - RANK(v) WITHIN GROUP (ORDER BY k reversed) + 2) / (COUNT(*) + 1)
  // PERCENT_RANK(v): (RANK(v) WITHIN GROUP (ORDER BY k) - 1) / COUNT(*), 0
  // without rows.
  std::size_t hypothetical_distribution(std::size_t i, std::size_t open, std::size_t close)
  {
    const auto group = within_group(close);
    const std::size_t by = group.first;
    const std::size_t group_close = group.second;
    if (group_close == 0)
      return 0;
    auto count = [&](const char *space) {
      out_.push_back(word("COUNT", space));
      out_.push_back(symbol("("));
      out_.push_back(symbol("*"));
      out_.push_back(symbol(")"));
    };
    auto rank = [&](bool reversed) {
      out_.push_back(word("RANK"));
      append(open, close + 1);
      out_.push_back(word("WITHIN"));
      out_.push_back(word("GROUP"));
      out_.push_back(symbol("(", " "));
      out_.push_back(word("ORDER", ""));
      out_.push_back(word("BY"));
      if (!reversed) {
        append(by + 1, group_close);
      } else {
        for (auto [from, to] : split_commas(in_, by + 1, group_close)) {
          if (!out_.back().is("BY"))
            out_.push_back(symbol(","));
          reversed_order_key(in_, from, to, out_);
        }
      }
      out_.push_back(symbol(")"));
    };
    const auto one = Token{TokenKind::Number, "1", " "};
    if (in_[i].is("CUME_DIST")) {
      out_.push_back(symbol("(", in_[i].space));
      out_.push_back(symbol("("));
      count("");
      out_.push_back(symbol("-", " "));
      rank(true);
      out_.push_back(symbol("+", " "));
      out_.push_back(Token{TokenKind::Number, "2", " "});
      out_.push_back(symbol(")"));
      out_.push_back(symbol("/", " "));
      out_.push_back(symbol("(", " "));
      count("");
      out_.push_back(symbol("+", " "));
      out_.push_back(one);
      out_.push_back(symbol(")"));
      out_.push_back(symbol(")"));
    } else {
      out_.push_back(word("COALESCE", in_[i].space));
      out_.push_back(symbol("("));
      out_.push_back(symbol("("));
      rank(false);
      out_.push_back(symbol("-", " "));
      out_.push_back(one);
      out_.push_back(symbol(")"));
      out_.push_back(symbol("/", " "));
      out_.push_back(symbol("(", " "));
      out_.push_back(word("NULLIF", ""));
      out_.push_back(symbol("("));
      count("");
      out_.push_back(symbol(","));
      out_.push_back(Token{TokenKind::Number, "0", " "});
      out_.push_back(symbol(")"));
      out_.push_back(symbol(")"));
      out_.push_back(symbol(","));
      out_.push_back(Token{TokenKind::Number, "0", " "});
      out_.push_back(symbol(")"));
    }
    return group_close + 1;
  }

  // PERCENTILE_CONT(p) WITHIN GROUP (ORDER BY x) as
  // oracompat.percentile_cont(p, array_agg(x ORDER BY x) FILTER (WHERE x IS
  // NOT NULL)); with OVER (w) the window orders the values:
  // array_agg(x) FILTER (...) OVER (w ORDER BY x ROWS BETWEEN UNBOUNDED
  // PRECEDING AND UNBOUNDED FOLLOWING). PERCENTILE_DISC as an aggregate is
  // PostgreSQL's own.
  std::size_t percentile(std::size_t i, std::size_t open, std::size_t close)
  {
    const auto group = within_group(close);
    const std::size_t by = group.first;
    const std::size_t group_close = group.second;
    if (group_close == 0)
      return 0;
    auto keys = split_commas(in_, by + 1, group_close);
    if (keys.size() != 1)
      return 0;
    std::size_t key_end = keys[0].second;
    for (std::size_t k = keys[0].first; k < keys[0].second; ++k) {
      if (in_[k].is("ASC") || in_[k].is("DESC") || in_[k].is("NULLS")) {
        key_end = k;
        break;
      }
    }
    std::size_t over = next(group_close + 1);
    std::size_t end = window_end(over);
    const bool cont = in_[i].is("PERCENTILE_CONT");
    if (end == 0 && !cont)
      return 0;
    out_.push_back(
        word(cont ? "oracompat.percentile_cont" : "oracompat.percentile_disc", in_[i].space));
    out_.push_back(symbol("("));
    append(open + 1, close);
    out_.push_back(symbol(","));
    out_.push_back(word("array_agg", " "));
    out_.push_back(symbol("("));
    append_first(keys[0].first, key_end);
    if (end == 0) {
      out_.push_back(word("ORDER"));
      append(by, group_close);
    }
    out_.push_back(symbol(")"));
    out_.push_back(word("FILTER"));
    out_.push_back(symbol("(", " "));
    out_.push_back(word("WHERE", ""));
    append(keys[0].first, key_end);
    out_.push_back(word("IS"));
    out_.push_back(word("NOT"));
    out_.push_back(word("NULL"));
    out_.push_back(symbol(")"));
    if (end != 0) {
      std::size_t window_open = next(over + 1);
      std::size_t window_close = end - 1;
      if (find_top_level(in_, window_open + 1, window_close, "ORDER") < window_close)
        return 0; // Oracle allows only PARTITION BY here
      out_.push_back(word("OVER"));
      out_.push_back(symbol("(", " "));
      append(window_open + 1, window_close);
      out_.push_back(word("ORDER"));
      append(by, group_close);
      for (const char *w :
           {"ROWS", "BETWEEN", "UNBOUNDED", "PRECEDING", "AND", "UNBOUNDED", "FOLLOWING"})
        out_.push_back(word(w));
      out_.push_back(symbol(")"));
    }
    out_.push_back(symbol(")"));
    return end != 0 ? end : group_close + 1;
  }

  // "op ANY (a, b)" with a list rather than a subquery: "op ANY (VALUES (a), (b))".
  std::size_t any_of_list(std::size_t i)
  {
    std::size_t op = prev_code(in_, i);
    if (op >= in_.size() || in_[op].kind != TokenKind::Symbol)
      return 0;
    static constexpr const char *kComparisons[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    bool comparison = false;
    for (const char *c : kComparisons)
      comparison = comparison || in_[op].text == c;
    std::size_t open = next(i + 1);
    if (!comparison || open >= in_.size() || !in_[open].is_symbol("("))
      return 0;
    std::size_t first = next(open + 1);
    if (first < in_.size() &&
        (in_[first].is("SELECT") || in_[first].is("WITH") || in_[first].is_symbol("(")))
      return 0; // a subquery, or one in parentheses
    std::size_t close = matching_paren(in_, open);
    if (close >= in_.size())
      return 0;
    auto items = split_commas(in_, open + 1, close);
    const bool literal =
        items.size() == 1 && next(open + 1) + 1 == close &&
        (in_[open + 1].kind == TokenKind::Number || in_[open + 1].kind == TokenKind::String);
    if (items.size() < 2 && !literal)
      return 0; // one operand may be an array the other passes compare with
    out_.push_back(word(in_[i].is("ALL") ? "ALL" : "ANY", in_[i].space));
    out_.push_back(symbol("(", in_[open].space));
    out_.push_back(word("VALUES", ""));
    for (auto [from, to] : items) {
      if (!out_.back().is("VALUES"))
        out_.push_back(symbol(","));
      out_.push_back(symbol("(", " "));
      append_first(from, to);
      out_.push_back(symbol(")"));
    }
    out_.push_back(symbol(")"));
    return close + 1;
  }
};

} // namespace

void rewrite_aggregates(Tokens &tokens)
{
  unnest_group_functions(tokens);
  tokens = AggregateRewriter(tokens).run();
}

} // namespace vlmoci::sql
