// MERGE and multi-table INSERT as PostgreSQL writes them.
#include <string>
#include <vector>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The range [first, second) of tokens.
using Range = std::pair<std::size_t, std::size_t>;

Tokens copy(const Tokens &tokens, Range range)
{
  return Tokens(tokens.begin() + at(range.first), tokens.begin() + at(range.second));
}

void append(Tokens &out, const Tokens &part)
{
  out.insert(out.end(), part.begin(), part.end());
}

// One "INTO table [(columns)] [VALUES (values)]" of a multi-table INSERT,
// with the condition of its WHEN (empty: always; ELSE: none of the others).
struct Target {
  Range table, columns, values;
  std::size_t branch = 0; // index of its WHEN, or the count of WHENs for ELSE
  bool otherwise = false;
};

// Reads the INTO clauses from `k`; returns where the subquery starts, or
// tokens.size() when the text is not of this form.
std::size_t read_targets(const Tokens &tokens, std::size_t k, std::vector<Target> &targets,
                         std::vector<Range> &conditions)
{
  std::size_t branch = 0;
  bool otherwise = false;
  bool conditional = false;
  const std::size_t end = tokens.size();
  while (k < end) {
    const Token &t = tokens[k];
    if (t.is("WHEN")) {
      std::size_t then = find_top_level(tokens, k + 1, end, "THEN");
      if (then >= end)
        return end;
      conditions.emplace_back(k + 1, then);
      branch = conditions.size() - 1;
      conditional = true;
      k = next_code(tokens, then + 1);
      continue;
    }
    if (t.is("ELSE")) {
      otherwise = true;
      k = next_code(tokens, k + 1);
      continue;
    }
    if (!t.is("INTO"))
      return targets.empty() ? end : k;
    Target target;
    target.branch = conditional ? branch : conditions.size();
    target.otherwise = otherwise;
    std::size_t name = next_code(tokens, k + 1);
    std::size_t after = name;
    while (after < end && (is_name(tokens[after]) || tokens[after].is_symbol("."))) {
      if (tokens[after].is("VALUES") || tokens[after].is("INTO") || tokens[after].is("WHEN") ||
          tokens[after].is("ELSE") || tokens[after].is("SELECT") || tokens[after].is("WITH")) {
        break;
      }
      after = next_code(tokens, after + 1);
    }
    if (after == name)
      return end;
    target.table = {name, after};
    if (after < end && tokens[after].is_symbol("(")) {
      std::size_t close = matching_paren(tokens, after);
      if (close >= end)
        return end;
      std::size_t inside = next_code(tokens, after + 1);
      if (inside < end && (tokens[inside].is("SELECT") || tokens[inside].is("WITH"))) {
        targets.push_back(target);
        return after; // the subquery, in parentheses
      }
      target.columns = {after, close + 1};
      after = next_code(tokens, close + 1);
    }
    if (after < end && tokens[after].is("VALUES")) {
      std::size_t open = next_code(tokens, after + 1);
      if (open >= end || !tokens[open].is_symbol("("))
        return end;
      std::size_t close = matching_paren(tokens, open);
      if (close >= end)
        return end;
      target.values = {open + 1, close};
      after = next_code(tokens, close + 1);
    }
    targets.push_back(target);
    k = after;
  }
  return end;
}

// "CASE WHEN c THEN 1 ELSE 0 END = 1": the condition holds (not NULL, not
// false); its NOT holds otherwise.
void condition_holds(const Tokens &tokens, Range condition, Tokens &out)
{
  out.insert(out.end(), {word("CASE"), word("WHEN"), symbol("(", " ")});
  append(out, copy(tokens, condition));
  out.insert(out.end(), {symbol(")", " "), word("THEN"), Token{TokenKind::Number, "1", " "},
                         word("ELSE"), Token{TokenKind::Number, "0", " "}, word("END"),
                         symbol("=", " "), Token{TokenKind::Number, "1", " "}});
}

} // namespace

// MERGE: "WHEN MATCHED THEN UPDATE SET ... WHERE c" is "WHEN MATCHED AND
// (c) THEN UPDATE SET ..."; targets of SET and of the INSERT column list
// lose their table name.
void rewrite_merge(Tokens &tokens)
{
  std::size_t verb = next_code(tokens, 0);
  if (verb >= tokens.size() || !tokens[verb].is("MERGE"))
    return;
  auto unqualify = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = to; k-- > from;) {
      std::size_t dot = next_code(tokens, k + 1), column = next_code(tokens, dot + 1);
      if (column >= to || !is_name(tokens[k]) || !tokens[dot].is_symbol(".") ||
          !is_name(tokens[column]))
        continue;
      std::size_t before = prev_code(tokens, k);
      if (!(tokens[before].is_symbol(",") || tokens[before].is_symbol("(") ||
            tokens[before].is("SET")))
        continue;
      tokens[column].space = tokens[k].space;
      tokens.erase(tokens.begin() + at(k), tokens.begin() + at(column));
    }
  };
  for (std::size_t when = find_top_level(tokens, verb, tokens.size(), "WHEN"); when < tokens.size();
       when = find_top_level(tokens, when + 1, tokens.size(), "WHEN")) {
    std::size_t next_when = find_top_level(tokens, when + 1, tokens.size(), "WHEN");
    std::size_t set = find_top_level(tokens, when, next_when, "SET");
    std::size_t insert = find_top_level(tokens, when, next_when, "INSERT");
    if (insert < next_when) {
      std::size_t open = next_code(tokens, insert + 1);
      if (open < next_when && tokens[open].is_symbol("("))
        unqualify(open, matching_paren(tokens, open));
      continue;
    }
    if (set >= next_when)
      continue;
    std::size_t where = find_top_level(tokens, set, next_when, "WHERE");
    std::size_t then = find_top_level(tokens, when, set, "THEN");
    if (where < next_when && then < set) {
      Tokens condition{word("AND"), symbol("(", " ")};
      condition.insert(condition.end(), tokens.begin() + at(where + 1),
                       tokens.begin() + at(next_when));
      condition.push_back(symbol(")"));
      tokens.erase(tokens.begin() + at(where), tokens.begin() + at(next_when));
      tokens.insert(tokens.begin() + at(then), condition.begin(), condition.end());
      set += condition.size();
      where += condition.size();
    }
    unqualify(set, std::min(where, tokens.size()));
  }
}

// INSERT ALL | FIRST [WHEN c THEN] INTO t [(cols)] [VALUES (v)] ... [ELSE
// INTO ...] subquery: each INTO inserts from the subquery's rows those its
// WHEN takes (FIRST: the first WHEN that holds), as data-modifying WITH
// queries; the statement selects a row per row inserted, so that its row
// count is Oracle's.
int rewrite_multi_table_insert(Tokens &tokens)
{
  std::size_t verb = next_code(tokens, 0);
  std::size_t kind = next_code(tokens, verb + 1);
  if (kind >= tokens.size() || !tokens[verb].is("INSERT") ||
      !(tokens[kind].is("ALL") || tokens[kind].is("FIRST"))) {
    return 0;
  }
  const bool first_only = tokens[kind].is("FIRST");
  std::vector<Target> targets;
  std::vector<Range> conditions;
  std::size_t query = read_targets(tokens, next_code(tokens, kind + 1), targets, conditions);
  if (query >= tokens.size() || targets.empty())
    return 936; // missing expression

  Tokens out{word("WITH", tokens[verb].space), word("vlm_rows"), word("AS"), symbol("(", " ")};
  append(out, copy(tokens, {query, tokens.size()}));
  out.push_back(symbol(")"));
  for (std::size_t n = 0; n < targets.size(); ++n) {
    const Target &target = targets[n];
    const std::string name = "vlm_insert_" + std::to_string(n + 1);
    out.insert(out.end(), {symbol(","), word(name), word("AS"), symbol("(", " "),
                           word("INSERT", ""), word("INTO")});
    append(out, copy(tokens, target.table));
    if (target.columns.second > target.columns.first)
      append(out, copy(tokens, target.columns));
    out.push_back(word("SELECT"));
    if (target.values.second > target.values.first) {
      Tokens values = copy(tokens, target.values);
      values.front().space.assign(1, ' ');
      append(out, values);
    } else {
      out.push_back(symbol("*", " "));
    }
    out.insert(out.end(), {word("FROM"), word("vlm_rows")});
    // The rows this INTO takes.
    Tokens where;
    auto add = [&](bool negate, std::size_t c) {
      if (!where.empty())
        where.push_back(word("AND"));
      if (negate)
        where.push_back(word("NOT"));
      condition_holds(tokens, conditions[c], where);
    };
    if (target.otherwise) {
      for (std::size_t c = 0; c < conditions.size(); ++c)
        add(true, c);
    } else if (target.branch < conditions.size()) {
      add(false, target.branch);
      if (first_only) {
        for (std::size_t c = 0; c < target.branch; ++c)
          add(true, c);
      }
    }
    if (!where.empty()) {
      out.push_back(word("WHERE"));
      append(out, where);
    }
    out.insert(out.end(), {word("RETURNING"), Token{TokenKind::Number, "1", " "}, symbol(")")});
  }
  for (std::size_t n = 0; n < targets.size(); ++n) {
    if (n > 0)
      out.insert(out.end(), {word("UNION"), word("ALL")});
    out.insert(out.end(), {word("SELECT"), Token{TokenKind::Number, "1", " "}, word("FROM"),
                           word("vlm_insert_" + std::to_string(n + 1))});
  }
  tokens = std::move(out);
  return 0;
}

} // namespace vlmoci::sql
