#include <algorithm>
#include <array>
#include <set>

#include "sql/column_types.h"
#include "sql/compat_functions.h"
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// Words PostgreSQL reserves that Oracle SQL only uses as identifiers.
constexpr std::array kReservedIdentifiers = {
    "ANALYSE",      "ARRAY",   "ASYMMETRIC", "AUTHORIZATION",   "BINARY",       "COLLATION",
    "CONCURRENTLY", "DO",      "FALSE",      "FETCH",           "FREEZE",       "ILIKE",
    "ISNULL",       "LATERAL", "LIMIT",      "NOTNULL",         "OFFSET",       "OVERLAPS",
    "PLACING",      "SIMILAR", "SYMMETRIC",  "TABLESAMPLE",     "TRUE",         "VARIADIC",
    "VERBOSE",      "WINDOW",  "LOCALTIME",  "CURRENT_CATALOG", "CURRENT_ROLE", "CURRENT_SCHEMA"};

// Words that are keywords of an ANSI join only when a join follows.
constexpr std::array kJoinWords = {"INNER", "OUTER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL"};

// Every word PostgreSQL reserves, for names written in quotes.
constexpr std::array kPostgresReserved = {"ALL",
                                          "ANALYSE",
                                          "ANALYZE",
                                          "AND",
                                          "ANY",
                                          "ARRAY",
                                          "AS",
                                          "ASC",
                                          "ASYMMETRIC",
                                          "AUTHORIZATION",
                                          "BINARY",
                                          "BOTH",
                                          "CASE",
                                          "CAST",
                                          "CHECK",
                                          "COLLATE",
                                          "COLLATION",
                                          "COLUMN",
                                          "CONCURRENTLY",
                                          "CONSTRAINT",
                                          "CREATE",
                                          "CROSS",
                                          "CURRENT_CATALOG",
                                          "CURRENT_DATE",
                                          "CURRENT_ROLE",
                                          "CURRENT_SCHEMA",
                                          "CURRENT_TIME",
                                          "CURRENT_TIMESTAMP",
                                          "CURRENT_USER",
                                          "DEFAULT",
                                          "DEFERRABLE",
                                          "DESC",
                                          "DISTINCT",
                                          "DO",
                                          "ELSE",
                                          "END",
                                          "EXCEPT",
                                          "FALSE",
                                          "FETCH",
                                          "FOR",
                                          "FOREIGN",
                                          "FREEZE",
                                          "FROM",
                                          "FULL",
                                          "GRANT",
                                          "GROUP",
                                          "HAVING",
                                          "ILIKE",
                                          "IN",
                                          "INITIALLY",
                                          "INNER",
                                          "INTERSECT",
                                          "INTO",
                                          "IS",
                                          "ISNULL",
                                          "JOIN",
                                          "LATERAL",
                                          "LEADING",
                                          "LEFT",
                                          "LIKE",
                                          "LIMIT",
                                          "LOCALTIME",
                                          "LOCALTIMESTAMP",
                                          "NATURAL",
                                          "NOT",
                                          "NOTNULL",
                                          "NULL",
                                          "OFFSET",
                                          "ON",
                                          "ONLY",
                                          "OR",
                                          "ORDER",
                                          "OUTER",
                                          "OVERLAPS",
                                          "PLACING",
                                          "PRIMARY",
                                          "REFERENCES",
                                          "RETURNING",
                                          "RIGHT",
                                          "SELECT",
                                          "SESSION_USER",
                                          "SIMILAR",
                                          "SOME",
                                          "SYMMETRIC",
                                          "TABLE",
                                          "TABLESAMPLE",
                                          "THEN",
                                          "TO",
                                          "TRAILING",
                                          "TRUE",
                                          "UNION",
                                          "UNIQUE",
                                          "USER",
                                          "USING",
                                          "VARIADIC",
                                          "VERBOSE",
                                          "WHEN",
                                          "WHERE",
                                          "WINDOW",
                                          "WITH"};

template <std::size_t N> bool contains(const std::array<const char *, N> &words, const Token &token)
{
  return std::any_of(words.begin(), words.end(), [&](const char *w) { return token.is(w); });
}

bool is_plain_upper_name(const std::string &text)
{
  if (text.empty() || !(text[0] >= 'A' && text[0] <= 'Z'))
    return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
  });
}

// Ends a FROM DUAL: nothing or a word or symbol that closes the FROM list.
bool ends_from_list(const Tokens &tokens, std::size_t i, std::size_t to)
{
  if (i >= to)
    return true;
  const Token &t = tokens[i];
  if (t.is_symbol(")") || t.is_symbol(";"))
    return true;
  for (const char *w : {"WHERE", "UNION", "MINUS", "INTERSECT", "EXCEPT", "ORDER", "GROUP", "FOR",
                        "CONNECT", "HAVING"}) {
    if (t.is(w))
      return true;
  }
  return false;
}

// True when the token at i stands in the FROM list of its query.
bool in_from_list(const Tokens &tokens, std::size_t i)
{
  int depth = 0;
  for (std::size_t k = i; k-- > 0;) {
    const Token &t = tokens[k];
    if (t.is_symbol(")"))
      ++depth;
    if (t.is_symbol("(") && --depth < 0)
      return false;
    if (depth != 0 || t.kind != TokenKind::Word)
      continue;
    if (t.is("FROM"))
      return true;
    for (const char *w : {"SELECT", "WHERE", "SET", "VALUES", "ON", "BY", "HAVING", "INTO"}) {
      if (t.is(w))
        return false;
    }
  }
  return false;
}

// Words that may follow a table expression and are no alias.
bool follows_table(const Token &t)
{
  if (t.is_symbol(",") || t.is_symbol(")") || t.is_symbol(";"))
    return true;
  for (const char *w : {"WHERE",  "UNION",   "MINUS", "EXCEPT",  "INTERSECT", "ORDER", "GROUP",
                        "HAVING", "CONNECT", "START", "FOR",     "JOIN",      "LEFT",  "RIGHT",
                        "INNER",  "FULL",    "CROSS", "NATURAL", "ON",        "USING"}) {
    if (t.is(w))
      return true;
  }
  return false;
}

class ExpressionRewriter
{
public:
  // `plsql`: only the rewrites PL/SQL's own expressions need (see
  // rewrite_plsql_expressions).
  ExpressionRewriter(const Tokens &in, bool plsql) : in_(in), plsql_(plsql) {}

  Tokens run(std::size_t from, std::size_t to)
  {
    Tokens out;
    std::size_t i = from;
    while (i < to)
      i = step(i, to, out);
    return out;
  }

private:
  const Tokens &in_;
  const bool plsql_;
  std::vector<std::size_t> unaliased_; // ")" of FROM subqueries without an alias
  int aliases_ = 0;
  std::set<std::string> advanced_; // sequences whose NEXTVAL the statement already takes

  std::size_t next(std::size_t i, std::size_t to) const
  {
    return std::min(next_code(in_, i), to);
  }

  void append(Tokens &out, std::size_t from, std::size_t to)
  {
    Tokens part = run(from, to);
    out.insert(out.end(), part.begin(), part.end());
  }

  bool after_dot(std::size_t i) const
  {
    std::size_t p = prev_code(in_, i);
    return p < in_.size() && in_[p].is_symbol(".");
  }

  bool call_follows(std::size_t i, std::size_t to) const
  {
    std::size_t n = next(i + 1, to);
    return n < to && in_[n].is_symbol("(");
  }

  // Handles the token at i, appends its translation, returns the next index.
  std::size_t step(std::size_t i, std::size_t to, Tokens &out)
  {
    const Token &t = in_[i];
    if (t.kind == TokenKind::String && (t.text == "''" || t.text == "N''" || t.text == "n''")) {
      out.push_back(word("NULL", t.space));
      return i + 1;
    }
    if (plsql_)
      return plsql_step(i, to, out);
    if (t.is("FROM")) {
      std::size_t d = sys_dual(next(i + 1, to), to);
      if (d < to && in_[d].is("DUAL") && ends_from_list(in_, next(d + 1, to), to) &&
          !reads_dual_columns(i))
        return d + 1;
    }
    if (t.is_symbol("||")) {
      // Oracle's concatenation skips NULLs and gives NULL for an empty result.
      out.push_back(word("OPERATOR(oracompat.||)", t.space.empty() ? " " : t.space));
      return i + 1;
    }
    if (t.is_symbol(";"))
      advanced_.clear();
    if (t.is_symbol("/"))
      return divide(i, to, out);
    if (t.is_symbol("+") || t.is_symbol("-")) {
      if (std::size_t end = plus_months(i, to, out); end != 0)
        return end;
    }
    if (t.is("INTERVAL") && t.kind == TokenKind::Word) {
      if (std::size_t end = interval_literal(i, to, out); end != 0)
        return end;
    }
    if (t.is("LIKE") && t.kind == TokenKind::Word)
      return like(i, to, out);
    if (t.is_symbol("("))
      note_unaliased_subquery(i, to);
    if (t.is_symbol(")") &&
        std::find(unaliased_.begin(), unaliased_.end(), i) != unaliased_.end()) {
      // PostgreSQL wants a name for every subquery in FROM.
      out.push_back(t);
      out.push_back(word("subquery_" + std::to_string(++aliases_)));
      return i + 1;
    }
    if (!is_name(t)) {
      out.push_back(t);
      return i + 1;
    }
    if (!after_dot(i)) {
      if (std::size_t end = sequence_call(i, to, out); end != 0)
        return end;
      if (t.kind == TokenKind::Word) {
        if (std::size_t end = keyword(i, to, out); end != 0)
          return end;
      }
    }
    out.push_back(identifier(i, to));
    return i + 1;
  }

  // A token of a PL/SQL expression: names stay as written.
  std::size_t plsql_step(std::size_t i, std::size_t to, Tokens &out)
  {
    const Token &t = in_[i];
    if (t.is_symbol("/"))
      return divide(i, to, out);
    if (t.is("LIKE") && t.kind == TokenKind::Word)
      return like(i, to, out);
    if (t.kind == TokenKind::Word && !after_dot(i) && call_follows(i, to)) {
      if (std::size_t end = function(i, to, out); end != 0)
        return end;
    }
    if (t.is("CURRENT_DATE") && !after_dot(i) && !call_follows(i, to)) {
      out.push_back(word("oracompat.current_date", t.space));
      out.push_back(symbol("("));
      out.push_back(symbol(")"));
      return i + 1;
    }
    if (t.is("SYSTIMESTAMP") && !after_dot(i)) {
      // The time of reading, not of the block's start: blocks time their work.
      out.push_back(word("clock_timestamp", t.space));
      out.push_back(symbol("("));
      out.push_back(symbol(")"));
      return i + 1;
    }
    out.push_back(t);
    return i + 1;
  }

  // The end of the operand that starts at j: signs, then a literal, a bind,
  // a name with its dots and call, a parenthesised expression or a CASE.
  // j itself when it is none of these.
  std::size_t operand_end(std::size_t j, std::size_t to) const
  {
    std::size_t k = j;
    while (k < to && (in_[k].is_symbol("-") || in_[k].is_symbol("+")))
      k = next(k + 1, to);
    if (k >= to)
      return j;
    const Token &t = in_[k];
    if (t.is_symbol("(")) {
      std::size_t close = matching_paren(in_, k);
      return close < to ? close + 1 : j;
    }
    if (t.kind == TokenKind::Number || t.kind == TokenKind::String)
      return k + 1;
    if (t.kind == TokenKind::Word && t.is("CASE")) {
      int depth = 0;
      for (std::size_t e = k; e < to; ++e) {
        if (in_[e].kind != TokenKind::Word)
          continue;
        if (in_[e].is("CASE"))
          ++depth;
        if (in_[e].is("END") && --depth == 0)
          return e + 1;
      }
      return j;
    }
    if (!is_name(t) && t.kind != TokenKind::Bind)
      return j;
    // A name (or a bind: :NEW.c) with its fields, calls and cursor
    // attribute (c%ROWCOUNT).
    std::size_t e = k + 1;
    while (true) {
      std::size_t n = next(e, to);
      if (n < to && (in_[n].is_symbol(".") || in_[n].is_symbol("%"))) {
        std::size_t name = next(n + 1, to);
        if (name >= to || !is_name(in_[name]))
          break;
        e = name + 1;
      } else if (n < to && in_[n].is_symbol("(")) {
        std::size_t close = matching_paren(in_, n);
        if (close >= to)
          break;
        e = close + 1;
      } else {
        break;
      }
    }
    // An analytic function with its window: SUM(x) OVER (...).
    std::size_t over = next(e, to);
    std::size_t window = over < to ? next(over + 1, to) : to;
    if (e > k + 1 && window < to && in_[over].is("OVER") && in_[window].is_symbol("(")) {
      std::size_t close = matching_paren(in_, window);
      if (close < to)
        e = close + 1;
    }
    return e;
  }

  // Oracle divides NUMBERs: integers too give the decimal quotient, with
  // NUMBER's digits.
  std::size_t divide(std::size_t i, std::size_t to, Tokens &out)
  {
    out.push_back(in_[i]);
    std::size_t b = next(i + 1, to);
    std::size_t e = operand_end(b, to);
    if (e == b)
      return i + 1;
    out.push_back(word("oracompat.divisor", " "));
    out.push_back(symbol("("));
    out.push_back(word("CAST", ""));
    out.push_back(symbol("("));
    std::size_t first = out.size();
    append(out, b, e);
    if (first < out.size())
      out[first].space.clear();
    out.push_back(word("AS"));
    out.push_back(word("numeric"));
    out.push_back(symbol(")"));
    out.push_back(symbol(")"));
    return e;
  }

  // Whether in_[b, e) is one DATE the translator knows: SYSDATE,
  // CURRENT_DATE, a DATE literal or a call of TO_DATE, ADD_MONTHS,
  // LAST_DAY or NEXT_DAY.
  bool surely_date(std::size_t b, std::size_t e) const
  {
    std::size_t after = next(b + 1, e);
    if (in_[b].is("SYSDATE") || in_[b].is("CURRENT_DATE"))
      return after >= e;
    if (in_[b].is("DATE"))
      return after < e && in_[after].kind == TokenKind::String && next(after + 1, e) >= e;
    for (const char *f : {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"}) {
      if (in_[b].is(f) && after < e && in_[after].is_symbol("("))
        return next(matching_paren(in_, after) + 1, e) >= e;
    }
    return false;
  }

  // The end of a YEAR TO MONTH interval at j (INTERVAL 'n' YEAR|MONTH [(p)]
  // [TO MONTH], NUMTOYMINTERVAL(...), TO_YMINTERVAL(...)); j when none.
  std::size_t months_interval_end(std::size_t j, std::size_t to) const
  {
    if (j >= to || in_[j].kind != TokenKind::Word)
      return j;
    if (in_[j].is("NUMTOYMINTERVAL") || in_[j].is("TO_YMINTERVAL")) {
      std::size_t open = next(j + 1, to);
      std::size_t close = open < to && in_[open].is_symbol("(") ? matching_paren(in_, open) : to;
      return close < to ? close + 1 : j;
    }
    std::size_t literal = next(j + 1, to);
    std::size_t field = next(literal + 1, to);
    if (!in_[j].is("INTERVAL") || literal >= to || in_[literal].kind != TokenKind::String ||
        field >= to || !(in_[field].is("YEAR") || in_[field].is("MONTH")))
      return j;
    std::size_t e = next(field + 1, to);
    if (e < to && in_[e].is_symbol("(")) {
      std::size_t close = matching_paren(in_, e);
      if (close >= to)
        return j;
      e = next(close + 1, to);
    }
    if (e < to && in_[e].is("TO")) {
      std::size_t month = next(e + 1, to);
      if (month >= to || !in_[month].is("MONTH"))
        return j;
      e = next(month + 1, to);
    }
    return e;
  }

  // INTERVAL 'text' FIELD(p) [TO FIELD(f)]: PostgreSQL takes no leading
  // precision (dropped) and reads SECOND(p, f) as SECOND(f).
  std::size_t interval_literal(std::size_t i, std::size_t to, Tokens &out)
  {
    std::size_t literal = next(i + 1, to);
    std::size_t field = next(literal + 1, to);
    std::size_t open = next(field + 1, to);
    if (literal >= to || in_[literal].kind != TokenKind::String || open >= to ||
        in_[field].kind != TokenKind::Word || !in_[open].is_symbol("("))
      return 0;
    std::size_t close = matching_paren(in_, open);
    if (close >= to)
      return 0;
    auto precisions = split_commas(in_, open + 1, close);
    out.push_back(in_[i]);
    out.push_back(in_[literal]);
    out.push_back(in_[field]);
    if (in_[field].is("SECOND") && precisions.size() == 2) {
      out.push_back(symbol("("));
      const std::size_t first = out.size();
      append(out, precisions[1].first, precisions[1].second);
      if (first < out.size())
        out[first].space.clear();
      out.push_back(symbol(")"));
    }
    return close + 1;
  }

  // "+ INTERVAL '1' MONTH" (or "-") as Oracle adds months: a day the
  // month has not is ORA-01839. The operator binds as loosely as
  // PostgreSQL's other operators, so only an interval that ends its operand
  // takes it.
  std::size_t plus_months(std::size_t i, std::size_t to, Tokens &out)
  {
    // A binary + or -: after an operand, not an operator or a keyword.
    const std::size_t p = prev_code(in_, i);
    if (p >= in_.size() || (in_[p].kind == TokenKind::Symbol && !in_[p].is_symbol(")")))
      return 0;
    for (const char *w : {"SELECT", "WHERE", "AND", "OR", "NOT", "THEN", "ELSE", "WHEN", "BY",
                          "ON", "HAVING", "IN", "SET", "RETURN", "BETWEEN", "IS", "LIKE",
                          "DISTINCT", "ALL", "CASE"}) {
      if (in_[p].kind == TokenKind::Word && in_[p].is(w))
        return 0;
    }
    std::size_t b = next(i + 1, to);
    std::size_t e = months_interval_end(b, to);
    if (e == b)
      return 0;
    if (e < to) {
      const Token &after = in_[e];
      for (const char *op : {"+", "-", "*", "/", "||", "."}) {
        if (after.is_symbol(op))
          return 0;
      }
    }
    out.push_back(word(in_[i].is_symbol("+") ? "OPERATOR(oracompat.+)" : "OPERATOR(oracompat.-)",
                       in_[i].space.empty() ? " " : in_[i].space));
    return i + 1;
  }

  // Oracle's LIKE has no escape character unless ESCAPE names one;
  // PostgreSQL's is the backslash.
  std::size_t like(std::size_t i, std::size_t to, Tokens &out)
  {
    out.push_back(in_[i]);
    std::size_t e = i + 1;
    int depth = 0;
    for (; e < to; ++e) {
      const Token &t = in_[e];
      if (t.is_symbol("("))
        ++depth;
      if (t.is_symbol(")") && --depth < 0)
        break;
      if (depth > 0)
        continue;
      if (t.is_symbol(",") || t.is_symbol(";"))
        break;
      if (t.kind == TokenKind::Word &&
          (t.is("AND") || t.is("OR") || t.is("THEN") || t.is("ELSE") || t.is("WHEN") ||
           t.is("END") || t.is("ESCAPE") || t.is("ORDER") || t.is("GROUP") || t.is("HAVING") ||
           t.is("UNION") || t.is("MINUS") || t.is("INTERSECT") || t.is("CONNECT") ||
           t.is("START") || t.is("FOR") || t.is("LOOP") || t.is("INTO") || t.is("IS") ||
           t.is("FROM") || t.is("WHERE"))) {
        break;
      }
    }
    append(out, i + 1, e);
    if (e >= to || !in_[e].is("ESCAPE")) {
      out.push_back(word("ESCAPE"));
      out.push_back(Token{TokenKind::String, "''", " "});
    }
    return e;
  }

  // name(args) as NULLIF(name(args), ''): Oracle has no empty string.
  // A character function's argument: a number or DATE as its text (a
  // literal, bind or NULL as it is).
  void append_as_text(Tokens &out, std::pair<std::size_t, std::size_t> range)
  {
    std::size_t first = next_code(in_, range.first);
    bool single = first < range.second && next_code(in_, first + 1) >= range.second;
    if (single && (in_[first].kind == TokenKind::String || in_[first].kind == TokenKind::Bind ||
                   in_[first].is("NULL"))) {
      append(out, range.first, range.second);
      return;
    }
    out.push_back(word("oracompat.text_of", ""));
    out.push_back(symbol("("));
    append(out, range.first, range.second);
    out.push_back(symbol(")"));
  }

  std::size_t empty_as_null(const std::string &space, const std::string &name, std::size_t open,
                            std::size_t close, Tokens &out, bool first_as_text = false)
  {
    out.push_back(word("NULLIF", space));
    out.push_back(symbol("("));
    out.push_back(word(name, ""));
    auto args = split_commas(in_, open + 1, close);
    if (first_as_text && !args.empty()) {
      out.push_back(symbol("("));
      append_as_text(out, args[0]);
      append(out, args[0].second, close + 1);
    } else {
      append(out, open, close + 1);
    }
    out.push_back(symbol(","));
    out.push_back(Token{TokenKind::String, "''", " "});
    out.push_back(symbol(")"));
    return close + 1;
  }

  // TRIM([LEADING|TRAILING|BOTH] set FROM s): a set of other than one
  // character is ORA-30001; 0 for a TRIM without a set.
  std::size_t trim(const std::string &space, std::size_t open, std::size_t close, Tokens &out)
  {
    std::size_t from = find_top_level(in_, open + 1, close, "FROM");
    if (from >= close)
      return 0;
    std::size_t set = next(open + 1, from);
    std::size_t side = in_.size();
    if (set < from && (in_[set].is("LEADING") || in_[set].is("TRAILING") || in_[set].is("BOTH"))) {
      side = set;
      set = next(set + 1, from);
    }
    if (set >= from)
      return 0;
    out.push_back(word("NULLIF", space));
    out.push_back(symbol("("));
    out.push_back(word("trim", ""));
    out.push_back(symbol("("));
    if (side < in_.size())
      out.push_back(word(upper(in_[side].text), ""));
    out.push_back(word("oracompat.trim_set"));
    out.push_back(symbol("("));
    append(out, set, from);
    out.push_back(symbol(")"));
    append(out, from, close + 1);
    out.push_back(symbol(","));
    out.push_back(Token{TokenKind::String, "''", " "});
    out.push_back(symbol(")"));
    return close + 1;
  }

  // REPLACE(s, search [, replacement]): a NULL search or replacement
  // counts as nothing.
  std::size_t replace(const std::string &space,
                      const std::vector<std::pair<std::size_t, std::size_t>> &args,
                      std::size_t close, Tokens &out)
  {
    out.push_back(word("NULLIF", space));
    out.push_back(symbol("("));
    out.push_back(word("replace", ""));
    out.push_back(symbol("("));
    append_as_text(out, args[0]);
    for (std::size_t k = 1; k < 3; ++k) {
      out.push_back(symbol(","));
      out.push_back(word("COALESCE"));
      out.push_back(symbol("("));
      if (k < args.size())
        append(out, args[k].first, args[k].second);
      else
        out.push_back(word("NULL", ""));
      out.push_back(symbol(","));
      out.push_back(Token{TokenKind::String, "''", " "});
      out.push_back(symbol(")"));
    }
    out.push_back(symbol(")"));
    out.push_back(symbol(","));
    out.push_back(Token{TokenKind::String, "''", " "});
    out.push_back(symbol(")"));
    return close + 1;
  }

  // Whether NVL(x, y) goes through oracompat.nvl_value, which converts y
  // as Oracle does beside x where the two types may differ: x is written
  // twice, so neither holds a bind, a subquery or a sequence; a lone
  // literal, bind or NULL (no type of its own) leaves both to COALESCE.
  bool nvl_converts(std::pair<std::size_t, std::size_t> x, std::pair<std::size_t, std::size_t> y) const
  {
    for (auto [from, to] : {x, y}) {
      std::size_t first = next_code(in_, from);
      if (first >= to)
        return false;
      const bool lone = next_code(in_, first + 1) >= to;
      if (lone && (in_[first].kind == TokenKind::String || in_[first].is("NULL") ||
                   (from == x.first && in_[first].kind == TokenKind::Number)))
        return false;
      for (std::size_t k = from; k < to; ++k) {
        if (in_[k].kind == TokenKind::Bind || in_[k].is("SELECT") || in_[k].is("NEXTVAL") ||
            in_[k].is("CURRVAL"))
          return false;
      }
    }
    return true;
  }

  // NVL2(e, a, b) as (CASE WHEN e IS NOT NULL THEN a ELSE b END), in
  // parentheses so that PL/pgSQL's IF does not end at its THEN.
  std::size_t nvl2(const std::string &space,
                   const std::vector<std::pair<std::size_t, std::size_t>> &args, std::size_t close,
                   Tokens &out)
  {
    out.push_back(symbol("(", space));
    out.push_back(word("CASE", ""));
    out.push_back(word("WHEN"));
    out.push_back(symbol("(", " "));
    append(out, args[0].first, args[0].second);
    out.push_back(symbol(")"));
    for (const char *w : {"IS", "NOT", "NULL", "THEN"})
      out.push_back(word(w));
    append(out, args[1].first, args[1].second);
    out.push_back(word("ELSE"));
    append(out, args[2].first, args[2].second);
    out.push_back(word("END"));
    out.push_back(symbol(")"));
    return close + 1;
  }

  void note_unaliased_subquery(std::size_t open, std::size_t to)
  {
    std::size_t p = prev_code(in_, open);
    std::size_t first = next(open + 1, to);
    if (p >= in_.size() || first >= to || !(in_[first].is("SELECT") || in_[first].is("WITH")))
      return;
    if (!(in_[p].is("FROM") || in_[p].is("JOIN") ||
          (in_[p].is_symbol(",") && in_from_list(in_, p))))
      return;
    std::size_t close = matching_paren(in_, open);
    if (close >= to)
      return;
    std::size_t after = next(close + 1, to);
    if (after >= to || follows_table(in_[after]))
      unaliased_.push_back(close);
  }

  // Whether the select list of the query whose FROM is at `from` reads
  // DUAL's column: "*" or DUMMY.
  bool reads_dual_columns(std::size_t from) const
  {
    int depth = 0;
    for (std::size_t k = from; k-- > 0;) {
      const Token &t = in_[k];
      if (t.is_symbol(")"))
        ++depth;
      if (t.is_symbol("(") && --depth < 0)
        return false;
      if (depth != 0)
        continue;
      if (t.is("SELECT"))
        return false;
      if (t.is_symbol("*") || t.is("DUMMY")) {
        std::size_t p = prev_code(in_, k);
        if (t.is("DUMMY") || (p < in_.size() && (in_[p].is("SELECT") || in_[p].is("DISTINCT") ||
                                                 in_[p].is_symbol(",") || in_[p].is_symbol("."))))
          return true;
      }
    }
    return false;
  }

  // Whether the statement names "name.NEXTVAL" (`name` in upper case).
  bool takes_next_value(const std::string &name) const
  {
    for (std::size_t k = 0; k < in_.size(); ++k) {
      if (!in_[k].is("NEXTVAL"))
        continue;
      std::string written;
      std::size_t j = k;
      while (true) {
        std::size_t dot = prev_code(in_, j);
        if (dot >= in_.size() || !in_[dot].is_symbol("."))
          break;
        std::size_t part = prev_code(in_, dot);
        if (part >= in_.size() || !is_name(in_[part]))
          break;
        written = sql_name(in_[part]) + (written.empty() ? "" : "." + written);
        j = part;
      }
      if (upper(written) == name)
        return true;
    }
    return false;
  }

  // The DUAL of "SYS.DUAL" at i; else i.
  std::size_t sys_dual(std::size_t i, std::size_t to) const
  {
    if (i >= to || !in_[i].is("SYS"))
      return i;
    const std::size_t dot = next(i + 1, to);
    const std::size_t dual = next(dot + 1, to);
    return dot < to && in_[dot].is_symbol(".") && dual < to && in_[dual].is("DUAL") ? dual : i;
  }

  // "name.NEXTVAL" and "schema.name.CURRVAL".
  std::size_t sequence_call(std::size_t i, std::size_t to, Tokens &out)
  {
    std::vector<std::size_t> parts{i};
    std::size_t j = i;
    while (true) {
      std::size_t dot = next(j + 1, to);
      if (dot >= to || !in_[dot].is_symbol("."))
        break;
      std::size_t name = next(dot + 1, to);
      if (name >= to || !is_name(in_[name]))
        break;
      parts.push_back(name);
      j = name;
    }
    const Token &last = in_[parts.back()];
    if (parts.size() < 2 || !(last.is("NEXTVAL") || last.is("CURRVAL")))
      return 0;
    std::string name;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
      if (k > 0)
        name += '.';
      name += sql_name(in_[parts[k]]);
    }
    // NEXTVAL gives one value per row however often the statement names it,
    // and CURRVAL in a statement that takes NEXTVAL gives that value: the
    // first mention advances the sequence.
    const bool next_value = (last.is("NEXTVAL") || takes_next_value(upper(name))) &&
                            advanced_.insert(upper(name)).second;
    out.push_back(word(next_value ? "nextval" : "currval", in_[i].space));
    out.push_back(symbol("("));
    out.push_back(Token{TokenKind::String, quote_literal(name), ""});
    out.push_back(symbol(")"));
    return parts.back() + 1;
  }

  // Oracle keywords and functions; 0 when the word is none of them.
  std::size_t keyword(std::size_t i, std::size_t to, Tokens &out)
  {
    const Token &t = in_[i];
    bool call = call_follows(i, to);
    if (t.is("SYSDATE") && !call) {
      out.push_back(word("oracompat.sysdate", t.space));
      out.push_back(symbol("("));
      out.push_back(symbol(")"));
      return i + 1;
    }
    if (t.is("CURRENT_DATE") && !call) {
      out.push_back(word("oracompat.current_date", t.space));
      out.push_back(symbol("("));
      out.push_back(symbol(")"));
      return i + 1;
    }
    if ((t.is("SESSIONTIMEZONE") || t.is("DBTIMEZONE")) && !call) {
      out.push_back(word("oracompat." + lower(t.text), t.space));
      out.push_back(symbol("("));
      out.push_back(symbol(")"));
      return i + 1;
    }
    // The statement's time, typed with its six digits of fraction so that
    // the call layer fetches a TIMESTAMP [WITH TIME ZONE], not a DATE.
    if ((t.is("SYSTIMESTAMP") || t.is("CURRENT_TIMESTAMP") || t.is("LOCALTIMESTAMP")) && !call) {
      out.push_back(word("CAST", t.space));
      out.push_back(symbol("("));
      out.push_back(word("statement_timestamp", ""));
      out.push_back(symbol("("));
      out.push_back(symbol(")"));
      out.push_back(word("AS"));
      out.push_back(word(t.is("LOCALTIMESTAMP") ? "timestamp(6)" : "timestamptz(6)"));
      out.push_back(symbol(")"));
      return i + 1;
    }
    if (t.is("TO_LOB") && call) {
      out.push_back(word("oracompat.to_lob", t.space));
      return i + 1;
    }
    if ((t.is("EMPTY_BLOB") || t.is("EMPTY_CLOB")) && call) {
      out.push_back(
          word(t.is("EMPTY_BLOB") ? "oracompat.empty_blob" : "oracompat.empty_clob", t.space));
      return i + 1;
    }
    if (t.is("USER") && !call) {
      out.push_back(word("oracompat.oracle_name", t.space));
      out.push_back(symbol("("));
      out.push_back(word("session_user", ""));
      out.push_back(symbol(")"));
      return i + 1;
    }
    if (t.is("MINUS")) {
      out.push_back(word("EXCEPT", t.space));
      return i + 1;
    }
    if (t.is("DUAL") || t.is("SYS")) {
      const std::size_t d = sys_dual(i, to);
      std::size_t p = prev_code(in_, i);
      if (d < to && in_[d].is("DUAL") && p < in_.size() &&
          (in_[p].is("FROM") || in_[p].is("JOIN") || in_[p].is("USING") ||
           in_[p].is_symbol(","))) {
        out.push_back(word("oracompat.dual", t.space));
        return d + 1;
      }
    }
    return call ? function(i, to, out) : 0;
  }

  // Oracle functions called at i; 0 when the word is none of them.
  std::size_t function(std::size_t i, std::size_t to, Tokens &out)
  {
    const Token &t = in_[i];
    std::size_t open = next(i + 1, to);
    std::size_t close = matching_paren(in_, open);
    if (close >= to)
      return 0;
    auto args = split_commas(in_, open + 1, close);
    if (t.is("CAST") && args.size() == 1)
      return cast(t.space, open, close, out);
    if (t.is("NVL2") && args.size() == 3)
      return nvl2(t.space, args, close, out);
    if (t.is("REPLACE") && (args.size() == 2 || args.size() == 3))
      return replace(t.space, args, close, out);
    // PL/SQL's own forms of the others are the block translator's.
    if (plsql_)
      return 0;
    if (t.is("NVL") && args.size() == 2) {
      // NVL(x, 0) has x's type (a character x gives '0'): the whole number
      // goes as an untyped literal, which takes it. Binds, literals and
      // NULL keep the number's type.
      std::size_t x = next_code(in_, args[0].first);
      std::size_t n = next_code(in_, args[1].first);
      const bool single_x = x < args[0].second && next_code(in_, x + 1) >= args[0].second;
      if (n < args[1].second && next_code(in_, n + 1) >= args[1].second &&
          in_[n].kind == TokenKind::Number &&
          in_[n].text.find_first_not_of("0123456789") == std::string::npos &&
          !(single_x && (in_[x].kind != TokenKind::Word || in_[x].is("NULL")))) {
        out.push_back(word("COALESCE", t.space));
        out.push_back(symbol("("));
        append(out, args[0].first, args[0].second);
        out.push_back(symbol(","));
        out.push_back(Token{TokenKind::String, quote_literal(in_[n].text), " "});
        out.push_back(symbol(")"));
        return close + 1;
      }
      if (nvl_converts(args[0], args[1])) {
        // COALESCE(x, oracompat.nvl_value(x, y)): y converted as Oracle
        // does beside x (x only chooses the conversion).
        out.push_back(word("COALESCE", t.space));
        out.push_back(symbol("("));
        append(out, args[0].first, args[0].second);
        out.push_back(symbol(","));
        out.push_back(word("oracompat.nvl_value"));
        out.push_back(symbol("("));
        append(out, args[0].first, args[0].second);
        out.push_back(symbol(","));
        append(out, args[1].first, args[1].second);
        out.push_back(symbol(")"));
        out.push_back(symbol(")"));
        return close + 1;
      }
      out.push_back(word("COALESCE", t.space));
      return open; // the arguments are translated as they come
    }
    if (t.is("TO_DATE") || t.is("TO_TIMESTAMP")) {
      out.push_back(word(t.is("TO_DATE") ? "oracompat.to_date" : "oracompat.to_timestamp", t.space));
      return open;
    }
    if ((t.is("TO_CHAR") && args.size() <= 3) || (t.is("TO_NUMBER") && args.size() == 1)) {
      out.push_back(word(t.is("TO_CHAR") ? "oracompat.to_char" : "oracompat.to_number", t.space));
      return open;
    }
    // A NULL or a character literal to round is a NUMBER (the DATE forms
    // would fit it too).
    if ((t.is("ROUND") || t.is("TRUNC")) && !args.empty() &&
        (is_null_word(args[0]) || string_literal(args[0]))) {
      out.push_back(word("oracompat." + lower(t.text), t.space));
      out.push_back(symbol("("));
      out.push_back(word("CAST", ""));
      out.push_back(symbol("("));
      append(out, args[0].first, args[0].second);
      out.push_back(word("AS"));
      out.push_back(word("numeric"));
      out.push_back(symbol(")"));
      return args[0].second;
    }
    // EXTRACT of a time field from an expression that surely is a DATE
    // fails as Oracle's does (ORA-30076): PostgreSQL's date has no time.
    if (t.is("EXTRACT") && args.size() == 1) {
      std::size_t field = next(open + 1, close);
      std::size_t from = next(field + 1, close);
      std::size_t b = next(from + 1, close);
      bool time_field = false;
      for (const char *f : {"HOUR", "MINUTE", "SECOND", "TIMEZONE_HOUR", "TIMEZONE_MINUTE"})
        time_field = time_field || (field < close && in_[field].is(f));
      if (time_field && from < close && in_[from].is("FROM") && b < close && surely_date(b, close)) {
        out.push_back(word("EXTRACT", t.space));
        out.push_back(symbol("("));
        append(out, field, from + 1);
        out.push_back(word("CAST"));
        out.push_back(symbol("("));
        const std::size_t first = out.size();
        append(out, b, close);
        if (first < out.size())
          out[first].space.clear();
        out.push_back(word("AS"));
        out.push_back(word("date"));
        out.push_back(symbol(")"));
        out.push_back(symbol(")"));
        return close + 1;
      }
    }
    // Intervals typed as the call layer describes them: every field, and a
    // fraction of 6 digits for DAY TO SECOND, of none for YEAR TO MONTH.
    for (const char *name : {"NUMTODSINTERVAL", "NUMTOYMINTERVAL", "TO_DSINTERVAL", "TO_YMINTERVAL"}) {
      if (t.is(name)) {
        out.push_back(word("CAST", t.space));
        out.push_back(symbol("("));
        out.push_back(word("oracompat." + lower(name), ""));
        append(out, open, close + 1);
        out.push_back(word("AS"));
        out.push_back(word(std::string(name).find("DS") != std::string::npos ? "interval(6)" : "interval(0)"));
        out.push_back(symbol(")"));
        return close + 1;
      }
    }
    // Oracle's forms of these, with the time of day kept for DATEs.
    for (const char *name : {"SUBSTR", "INSTR", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY",
                             "MONTHS_BETWEEN", "TRUNC", "ROUND", "HEXTORAW", "MOD", "LENGTH"}) {
      if (t.is(name)) {
        out.push_back(word("oracompat." + lower(name), t.space));
        return open;
      }
    }
    if (t.is("RATIO_TO_REPORT") && args.size() == 1) {
      if (std::size_t end = ratio_to_report(t.space, open, close, to, out); end != 0)
        return end;
    }
    // They take the first argument's type.
    if ((t.is("GREATEST") || t.is("LEAST")) && args.size() >= 2) {
      out.push_back(word(t.is("GREATEST") ? "oracompat.greatest_of" : "oracompat.least_of", t.space));
      return open;
    }
    if (t.is("CONCAT") && args.size() == 2) {
      out.push_back(word("oracompat.concat", t.space));
      return open;
    }
    if (t.is("TRIM")) {
      if (std::size_t end = trim(t.space, open, close, out); end != 0)
        return end;
    }
    for (const char *name : {"TRIM", "LTRIM", "RTRIM", "TRANSLATE", "REGEXP_REPLACE",
                             "REGEXP_SUBSTR"}) {
      if (t.is(name)) {
        // A number or DATE to trim or translate is its text.
        const bool as_text = t.is("LTRIM") || t.is("RTRIM") || t.is("TRANSLATE") ||
                             (t.is("TRIM") && find_top_level(in_, open + 1, close, "FROM") >= close);
        return empty_as_null(t.space, lower(name), open, close, out, as_text);
      }
    }
    // These read a number or DATE as its text.
    if ((t.is("UPPER") || t.is("LOWER") || t.is("INITCAP") || t.is("ASCII") ||
         t.is("NLS_UPPER") || t.is("NLS_LOWER") || t.is("NLS_INITCAP")) &&
        !args.empty()) {
      std::string name = compat_function(t, args.size());
      out.push_back(word(name.empty() ? lower(t.text) : name, t.space));
      out.push_back(symbol("("));
      append_as_text(out, args[0]);
      return args[0].second;
    }
    // These take numbers as their text too.
    for (const char *name : {"LPAD", "RPAD"}) {
      if (t.is(name))
        return empty_as_null(t.space, "oracompat." + lower(name), open, close, out);
    }
    if (t.is("DECODE") && args.size() >= 3) {
      decode(t.space, args, out);
      return close + 1;
    }
    // A character literal is a CHAR value.
    if (t.is("DUMP") && !args.empty() && string_literal(args[0])) {
      out.push_back(word("oracompat.dump", t.space));
      out.push_back(symbol("("));
      out.push_back(word("CAST", ""));
      out.push_back(symbol("("));
      append(out, args[0].first, args[0].second);
      out.push_back(word("AS"));
      out.push_back(word("bpchar"));
      out.push_back(symbol(")"));
      return args[0].second;
    }
    if (std::string name = compat_function(t, args.size()); !name.empty()) {
      out.push_back(word(name, t.space));
      return open;
    }
    return 0;
  }

  // RATIO_TO_REPORT(e) OVER (w) as e divided by SUM(e) OVER (w), a NUMBER
  // division; 0 without its OVER clause.
  std::size_t ratio_to_report(const std::string &space, std::size_t open, std::size_t close,
                              std::size_t to, Tokens &out)
  {
    std::size_t over = next(close + 1, to);
    std::size_t window = over < to ? next(over + 1, to) : to;
    if (window >= to || !in_[over].is("OVER") || !in_[window].is_symbol("("))
      return 0;
    std::size_t window_end = matching_paren(in_, window);
    if (window_end >= to)
      return 0;
    out.push_back(symbol("(", space));
    append(out, open, close + 1);
    out.push_back(symbol("/", " "));
    out.push_back(word("oracompat.divisor", " "));
    out.push_back(symbol("("));
    out.push_back(word("CAST", ""));
    out.push_back(symbol("("));
    out.push_back(word("SUM", ""));
    append(out, open, close + 1);
    out.push_back(word("OVER"));
    append(out, window, window_end + 1);
    out.push_back(word("AS"));
    out.push_back(word("numeric"));
    out.push_back(symbol(")"));
    out.push_back(symbol(")"));
    out.push_back(symbol(")"));
    return window_end + 1;
  }

  // CAST(x AS oracle_type) to the type's column type; 0 for another type.
  std::size_t cast(const std::string &space, std::size_t open, std::size_t close, Tokens &out)
  {
    std::size_t as = close;
    int depth = 0;
    for (std::size_t k = open + 1; k < close; ++k) {
      if (in_[k].is_symbol("("))
        ++depth;
      if (in_[k].is_symbol(")"))
        --depth;
      if (depth == 0 && in_[k].is("AS"))
        as = k;
    }
    ColumnType type = as < close ? read_column_type(in_, next(as + 1, close), close) : ColumnType{};
    if (!type.recognised || type.end < close)
      return 0;
    // A DATE or number becomes text as TO_CHAR writes it; a bind or a
    // literal stays as it is.
    const Token &oracle_type = in_[next(as + 1, close)];
    const std::size_t operand = next(open + 1, as);
    const bool single = operand < as && next(operand + 1, as) >= as;
    const bool to_text = (oracle_type.is("VARCHAR2") || oracle_type.is("VARCHAR") ||
                          oracle_type.is("NVARCHAR2") || oracle_type.is("CHAR") ||
                          oracle_type.is("NCHAR")) &&
                         !(single && (in_[operand].kind == TokenKind::Bind ||
                                      in_[operand].kind == TokenKind::String ||
                                      in_[operand].is("NULL")));
    out.push_back(word("CAST", space));
    out.push_back(symbol("("));
    if (to_text) {
      out.push_back(word("oracompat.text_of", ""));
      out.push_back(symbol("("));
    }
    append(out, open + 1, as);
    if (to_text)
      out.push_back(symbol(")"));
    out.push_back(word("AS"));
    out.push_back(word(type.postgres));
    out.push_back(symbol(")"));
    return close + 1;
  }

  bool single_literal(std::pair<std::size_t, std::size_t> range) const
  {
    std::size_t first = next_code(in_, range.first);
    if (first >= range.second || next_code(in_, first + 1) < range.second)
      return false;
    const Token &t = in_[first];
    return t.kind == TokenKind::Number || (t.kind == TokenKind::String && t.text != "''");
  }

  bool is_null_word(std::pair<std::size_t, std::size_t> range) const
  {
    std::size_t first = next_code(in_, range.first);
    return first < range.second && next_code(in_, first + 1) >= range.second &&
           ((in_[first].kind == TokenKind::Word && in_[first].is("NULL")) ||
            (in_[first].kind == TokenKind::String && in_[first].text == "''"));
  }

  bool string_literal(std::pair<std::size_t, std::size_t> range) const
  {
    std::size_t first = next_code(in_, range.first);
    return single_literal(range) && in_[first].kind == TokenKind::String;
  }

  // DECODE(e, s1, r1, ..., default) as a CASE that matches NULL with NULL.
  // The result has the first result's type: after a character literal the
  // others are written as TO_CHAR writes them.
  void decode(const std::string &space,
              const std::vector<std::pair<std::size_t, std::size_t>> &args, Tokens &out)
  {
    const bool text_result = string_literal(args[2]);
    auto result = [&](std::pair<std::size_t, std::size_t> r) {
      if (!text_result || string_literal(r) || is_null_word(r)) {
        append(out, r.first, r.second);
        return;
      }
      out.push_back(word("oracompat.text_of"));
      out.push_back(symbol("("));
      append(out, r.first, r.second);
      out.push_back(symbol(")"));
    };
    out.push_back(word("CASE", space));
    std::size_t pairs = (args.size() - 1) / 2;
    for (std::size_t k = 0; k < pairs; ++k) {
      auto search = args[1 + 2 * k];
      out.push_back(word("WHEN"));
      out.push_back(symbol("(", " "));
      append(out, args[0].first, args[0].second);
      out.push_back(symbol(")"));
      if (is_null_word(search)) {
        out.push_back(word("IS"));
        out.push_back(word("NULL"));
        out.push_back(word("THEN"));
        result(args[2 + 2 * k]);
        continue;
      }
      if (single_literal(search)) {
        out.push_back(symbol("=", " "));
      } else {
        for (const char *w : {"IS", "NOT", "DISTINCT", "FROM"})
          out.push_back(word(w));
      }
      out.push_back(symbol("(", " "));
      append(out, search.first, search.second);
      out.push_back(symbol(")"));
      out.push_back(word("THEN"));
      result(args[2 + 2 * k]);
    }
    if (args.size() % 2 == 0) {
      out.push_back(word("ELSE"));
      result(args.back());
    }
    out.push_back(word("END"));
  }

  Token identifier(std::size_t i, std::size_t to) const
  {
    const Token &t = in_[i];
    if (t.kind == TokenKind::Word && contains(kJoinWords, t)) {
      std::size_t n = next(i + 1, to);
      bool join = n < to && (in_[n].is("JOIN") || in_[n].is("OUTER") || in_[n].is("INNER") ||
                             in_[n].is("LEFT") || in_[n].is("RIGHT") || in_[n].is("FULL"));
      if (!join)
        return Token{TokenKind::PostgresName, lower(t.text), t.space};
      return t;
    }
    return postgres_identifier(t);
  }
};

} // namespace

Token postgres_identifier(const Token &token)
{
  if (token.kind == TokenKind::QuotedName) {
    // A quoted upper-case name is the unquoted one; PostgreSQL reads any
    // other in quotes.
    if (!is_plain_upper_name(token.text))
      return Token{TokenKind::PostgresName, catalogue_case(token.text), token.space};
    Token name{TokenKind::Word, lower(token.text), token.space};
    if (contains(kPostgresReserved, name) || contains(kReservedIdentifiers, name) ||
        name.text.find('#') != std::string::npos)
      return Token{TokenKind::PostgresName, name.text, name.space};
    return name;
  }
  // PostgreSQL reads '#' as an operator, so names holding it need quotes.
  if (token.kind == TokenKind::Word &&
      (contains(kReservedIdentifiers, token) || token.text.find('#') != std::string::npos)) {
    return Token{TokenKind::PostgresName, lower(token.text), token.space};
  }
  return token;
}

std::string catalog_name(const Token &token)
{
  Token name = postgres_identifier(token);
  return name.kind == TokenKind::PostgresName ? name.text : lower(name.text);
}

std::string sql_name(const Token &token)
{
  Token name = postgres_identifier(token);
  name.space.clear();
  return render(Tokens{name});
}

Tokens rewrite_expressions(const Tokens &tokens)
{
  return ExpressionRewriter(tokens, false).run(0, tokens.size());
}

Tokens rewrite_plsql_expressions(const Tokens &tokens)
{
  return ExpressionRewriter(tokens, true).run(0, tokens.size());
}

} // namespace vlmoci::sql
