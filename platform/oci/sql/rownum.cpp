#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

bool is_rownum(const Tokens &tokens, std::size_t i)
{
  if (!tokens[i].is("ROWNUM"))
    return false;
  std::size_t p = prev_code(tokens, i);
  return p >= tokens.size() || !tokens[p].is_symbol(".");
}

bool has_set_operation(const Tokens &tokens, Range level)
{
  for (const char *w : {"UNION", "MINUS", "EXCEPT", "INTERSECT"}) {
    if (find_top_level(tokens, level.first, level.second, w) < level.second)
      return true;
  }
  return false;
}

// The LIMIT clause of "ROWNUM op v": rows are numbered as they qualify, so
// ROWNUM = n (n > 1), ROWNUM > n (n >= 1) and ROWNUM >= n (n > 1) are never
// true. False for another operator.
bool rownum_limit(const Token &op, const Token &v, Tokens &limit)
{
  const bool le = op.is_symbol("<="), lt = op.is_symbol("<"), eq = op.is_symbol("=");
  const bool gt = op.is_symbol(">"), ge = op.is_symbol(">=");
  if (!(le || lt || eq || gt || ge))
    return false;
  limit = Tokens{word("LIMIT")};
  if (v.kind == TokenKind::Number) {
    const long double n = std::strtold(v.text.c_str(), nullptr);
    long double rows = 0;
    if (le)
      rows = std::floor(n);
    if (lt)
      rows = std::ceil(n) - 1;
    if (eq)
      rows = n == 1 ? 1 : 0;
    if ((gt && n < 1) || (ge && n <= 1)) {
      limit.push_back(word("ALL"));
      return true;
    }
    if (gt || ge)
      rows = 0;
    limit.push_back(Token{TokenKind::Number,
                          std::to_string(static_cast<long long>(std::max<long double>(rows, 0))),
                          " "});
    return true;
  }
  Token value = v;
  value.space.assign(1, ' ');
  auto case_of = [&](const char *compare, const char *when, const char *otherwise) {
    limit.insert(limit.end(), {word("CASE"), word("WHEN"), value, symbol(compare, " "),
                               Token{TokenKind::Number, "1", " "}, word("THEN"), word(when),
                               word("ELSE"), word(otherwise), word("END")});
  };
  if (le) {
    limit.push_back(value);
  } else if (lt) {
    limit.insert(limit.end(), {symbol("(", " "), value, symbol("-", " "),
                               Token{TokenKind::Number, "1", " "}, symbol(")")});
    limit[2].space = "";
  } else if (eq) {
    case_of("=", "1", "0");
  } else {
    case_of(gt ? "<" : "<=", "NULL", "0");
  }
  return true;
}

// Cuts "ROWNUM op v" at i, a top-level conjunct of the WHERE clause at
// `where` (ending at `end`), out of the text (the WHERE too when nothing
// else remains) and gives the LIMIT clause that takes its place. False,
// with nothing changed, for any other form.
bool cut_rownum_conjunct(Tokens &tokens, std::size_t i, std::size_t where, std::size_t end,
                         Tokens &limit)
{
  std::size_t op = next_code(tokens, i + 1);
  std::size_t value = next_code(tokens, op + 1);
  if (value >= end)
    return false;
  const Token v = tokens[value];
  if (v.kind != TokenKind::Number && v.kind != TokenKind::Bind)
    return false;
  std::size_t last = value; // the condition's last token
  if (op < end && tokens[op].is("BETWEEN")) {
    // ROWNUM BETWEEN low AND high: the first high rows when low <= 1, else none.
    std::size_t and_word = next_code(tokens, value + 1);
    std::size_t high = next_code(tokens, and_word + 1);
    if (high >= end || !tokens[and_word].is("AND") ||
        (tokens[high].kind != TokenKind::Number && tokens[high].kind != TokenKind::Bind))
      return false;
    last = high;
    if (v.kind == TokenKind::Number) {
      if (std::strtold(v.text.c_str(), nullptr) <= 1) {
        rownum_limit(symbol("<="), tokens[high], limit);
      } else {
        limit = Tokens{word("LIMIT"), Token{TokenKind::Number, "0", " "}};
      }
    } else {
      Token low = v, top = tokens[high];
      low.space.assign(1, ' ');
      top.space.assign(1, ' ');
      limit = Tokens{word("LIMIT"),     word("CASE"),
                     word("WHEN"),      low,
                     symbol("<=", " "), Token{TokenKind::Number, "1", " "},
                     word("THEN"),      top,
                     word("ELSE"),      Token{TokenKind::Number, "0", " "},
                     word("END")};
    }
  } else if (!rownum_limit(tokens[op], v, limit)) {
    return false;
  }

  std::size_t after = next_code(tokens, last + 1);
  std::size_t before = prev_code(tokens, i);
  bool and_before = tokens[before].is("AND");
  bool and_after = after < end && tokens[after].is("AND");
  bool clause_ends = after >= end || tokens[after].is("ORDER") || tokens[after].is("GROUP") ||
                     tokens[after].is("FOR") || tokens[after].is("HAVING");
  if (!(and_before || and_after || before == where) || (!and_after && !clause_ends))
    return false;
  if (tokens[before].is("OR") || (after < end && tokens[after].is("OR")))
    return false;

  std::size_t erase_from = i, erase_to = last + 1;
  if (and_before) {
    erase_from = before;
  } else if (and_after) {
    erase_to = after + 1;
  } else {
    erase_from = where;
  }
  tokens.erase(tokens.begin() + at(erase_from), tokens.begin() + at(erase_to));
  return true;
}

// True when the query's select list aggregates or the query groups: ROWNUM
// then limits the rows going in, not the rows coming out.
bool aggregates(const Tokens &tokens, std::size_t select, std::size_t from, std::size_t end)
{
  if (find_top_level(tokens, from, end, "GROUP") < end)
    return true;
  for (std::size_t k = select + 1; k < from; ++k) {
    std::size_t n = next_code(tokens, k + 1);
    if (n >= from || !tokens[n].is_symbol("("))
      continue;
    for (const char *f : {"COUNT", "SUM", "MIN", "MAX", "AVG"}) {
      if (tokens[k].is(f))
        return true;
    }
  }
  return false;
}

// The branch of a set operation at `level` that holds token i: from after
// the set operator before it up to the next one or the ORDER BY of the
// whole.
Range branch_of(const Tokens &tokens, Range level, std::size_t i)
{
  Range branch = level;
  int depth = 0;
  for (std::size_t k = level.first; k < level.second; ++k) {
    const Token &t = tokens[k];
    depth += t.is_symbol("(") ? 1 : t.is_symbol(")") ? -1 : 0;
    if (depth != 0 || t.kind != TokenKind::Word)
      continue;
    const bool set_operator =
        t.is("UNION") || t.is("EXCEPT") || t.is("MINUS") || t.is("INTERSECT");
    if (set_operator && k < i) {
      std::size_t n = next_code(tokens, k + 1);
      branch.first = n < level.second && (tokens[n].is("ALL") || tokens[n].is("DISTINCT")) ? n + 1
                                                                                           : k + 1;
    } else if ((set_operator || t.is("ORDER")) && k > i) {
      branch.second = k;
      break;
    }
  }
  return branch;
}

bool joins_tables(const Token &t)
{
  for (const char *w : {"JOIN", "LEFT", "RIGHT", "FULL", "INNER", "OUTER", "CROSS"}) {
    if (t.kind == TokenKind::Word && t.is(w))
      return true;
  }
  return false;
}

// The names the rows of the tables in [from, to) go by (a FROM list of
// tables or named subqueries, "a x, (...) y" or "a x JOIN b y ON ..."):
// each one's alias, else the table's name, and whether it is a subquery.
// False for other forms, and when a join merges columns (USING, NATURAL).
bool table_aliases(const Tokens &tokens, std::size_t from, std::size_t to, Tokens &aliases,
                   std::vector<bool> &subqueries)
{
  for (Range item : split_commas(tokens, from, to)) {
    std::vector<std::size_t> names;
    bool in_condition = false, subquery = false;
    auto close_table = [&] {
      if (names.empty())
        return in_condition && !subquery;
      subqueries.push_back(subquery);
      subquery = false;
      Token alias = tokens[names.back()];
      alias.space.assign(1, ' ');
      aliases.push_back(alias);
      names.clear();
      return true;
    };
    for (std::size_t k = item.first; k < item.second; ++k) {
      const Token &t = tokens[k];
      if (t.is_comment())
        continue;
      if (t.kind == TokenKind::Word && (t.is("USING") || t.is("NATURAL")))
        return false;
      if (joins_tables(t)) {
        if ((subquery || !names.empty()) && !close_table())
          return false;
        in_condition = false;
      } else if (t.kind == TokenKind::Word && t.is("ON")) {
        if (!close_table())
          return false;
        in_condition = true;
      } else if (in_condition) {
        if (t.is_symbol("(") && (k = matching_paren(tokens, k)) >= item.second)
          return false;
      } else if (is_name(t) || t.is_symbol(".")) {
        names.push_back(k);
      } else if (t.is_symbol("(") && names.empty() && !subquery) {
        subquery = true; // its alias follows
        if ((k = matching_paren(tokens, k)) >= item.second)
          return false;
      } else {
        return false;
      }
    }
    if ((subquery || !names.empty()) && !close_table())
      return false;
  }
  return aliases.size() >= 2;
}

// A query over several tables that aggregates, orders or takes distinct
// rows, limited by ROWNUM: the joined rows are limited first, each table's
// row a column of a limited subquery, and each table's columns are those of
// its row again under the table's name, so the rest of the query reads as
// written. "FROM a x, (...) y WHERE c" (up to `clause_end`) becomes "FROM
// (SELECT oracompat.whole_row(x.*) AS vlm_row_1, y AS vlm_row_2 FROM a x,
// (...) y WHERE c LIMIT n) vlm_rows, LATERAL (SELECT
// (vlm_rows.vlm_row_1).*) x, LATERAL (...) y", a lone "*" of the select
// list "x.*, y.*". A table's row goes through whole_row, as a bare name
// would read a column of that name.
void limit_joined_rows(Tokens &tokens, std::size_t select, std::size_t from,
                       std::size_t clause_end, const Tokens &aliases,
                       const std::vector<bool> &subqueries, const Tokens &limit)
{
  Tokens limited{symbol("(", " "), word("SELECT", "")};
  Tokens laterals;
  for (std::size_t k = 0; k < aliases.size(); ++k) {
    const std::string column = "vlm_row_" + std::to_string(k + 1);
    if (k > 0)
      limited.push_back(symbol(","));
    if (subqueries[k]) {
      limited.push_back(aliases[k]);
    } else {
      Token alias = aliases[k];
      alias.space.clear();
      limited.insert(limited.end(), {word("oracompat.whole_row"), symbol("("), alias,
                                     symbol("."), symbol("*"), symbol(")")});
    }
    limited.insert(limited.end(), {word("AS"), word(column)});
    laterals.insert(laterals.end(),
                    {symbol(","), word("LATERAL"), symbol("(", " "), word("SELECT", ""),
                     symbol("(", " "), word("vlm_rows." + column, ""), symbol(")"), symbol("."),
                     symbol("*"), symbol(")"), aliases[k]});
  }
  limited.push_back(word("FROM"));
  limited.insert(limited.end(), tokens.begin() + at(from + 1), tokens.begin() + at(clause_end));
  limited.insert(limited.end(), limit.begin(), limit.end());
  limited.insert(limited.end(), {symbol(")"), word("vlm_rows")});
  limited.insert(limited.end(), laterals.begin(), laterals.end());
  tokens.erase(tokens.begin() + at(from + 1), tokens.begin() + at(clause_end));
  tokens.insert(tokens.begin() + at(from + 1), limited.begin(), limited.end());

  for (auto [b, e] : split_commas(tokens, select + 1, from)) {
    std::size_t star = next_code(tokens, b);
    if (star < e && tokens[star].is("DISTINCT"))
      star = next_code(tokens, star + 1);
    if (star >= e || !tokens[star].is_symbol("*") || next_code(tokens, star + 1) < e)
      continue;
    Tokens columns;
    for (const Token &alias : aliases) {
      if (!columns.empty())
        columns.push_back(symbol(","));
      columns.insert(columns.end(), {alias, symbol("."), symbol("*")});
    }
    columns.front().space = tokens[star].space;
    tokens.erase(tokens.begin() + at(star));
    tokens.insert(tokens.begin() + at(star), columns.begin(), columns.end());
    break;
  }
}

// ROWNUM limit in the WHERE clause of a query: a LIMIT ends the query. A
// query that aggregates, orders or takes distinct rows over one table or
// subquery does so over a limited subquery of it instead, as the rows are
// numbered before; over several tables, over their limited joined rows
// (`limit_joined_rows`). A branch of a set operation is limited in
// parentheses. `unsupported` tells a join whose rows cannot be limited so.
bool limit_rows(Tokens &tokens, std::size_t i, bool &unsupported)
{
  Range level = query_level(tokens, i);
  const bool branch = has_set_operation(tokens, level);
  if (branch)
    level = branch_of(tokens, level, i);
  std::size_t where = find_top_level(tokens, level.first, i, "WHERE");
  if (where >= i)
    return false;
  std::size_t select = find_top_level(tokens, level.first, where, "SELECT");
  std::size_t from = find_top_level(tokens, select, where, "FROM");
  if (select >= where || from >= where)
    return false;
  auto items = split_commas(tokens, from + 1, where);
  const bool one_item =
      items.size() == 1 && find_top_level(tokens, from + 1, where, "JOIN") >= where;
  bool aggregated = aggregates(tokens, select, from, level.second);
  std::size_t quantifier = next_code(tokens, select + 1);
  const bool reordered = find_top_level(tokens, where, level.second, "ORDER") < level.second ||
                         tokens[quantifier].is("DISTINCT") || tokens[quantifier].is("UNIQUE");
  bool wrapped = aggregated || reordered;
  Tokens aliases;
  std::vector<bool> subqueries;
  if (wrapped && !one_item && !table_aliases(tokens, from + 1, where, aliases, subqueries)) {
    // Sorted or distinct rows of such a join are limited after the sort.
    unsupported = aggregated;
    if (aggregated)
      return false;
    wrapped = false;
  }
  Tokens item(tokens.begin() + at(items[0].first), tokens.begin() + at(items[0].second));
  if (item.empty())
    return false;

  std::size_t size = tokens.size();
  Tokens limit;
  if (!cut_rownum_conjunct(tokens, i, where, level.second, limit))
    return false;
  std::size_t end = level.second - (size - tokens.size());
  if (branch) {
    tokens.insert(tokens.begin() + at(end), symbol(")"));
    tokens.insert(tokens.begin() + at(level.first), symbol("(", tokens[level.first].space));
    tokens[level.first + 1].space.clear();
    ++where;
    ++select;
    ++from;
    ++end;
  }
  if (!wrapped) {
    std::size_t insert_at = find_top_level(tokens, std::min(where, end), end, "FOR");
    tokens.insert(tokens.begin() + at(insert_at), limit.begin(), limit.end());
    return true;
  }
  std::size_t clause_end = end;
  for (const char *w : {"GROUP", "ORDER", "HAVING", "FOR"}) {
    clause_end = std::min(clause_end, find_top_level(tokens, from, end, w));
  }
  if (!one_item) {
    limit_joined_rows(tokens, select, from, clause_end, aliases, subqueries, limit);
    return true;
  }
  // FROM item WHERE c  ->  FROM (SELECT * FROM item WHERE c LIMIT n) name
  Token reference;
  for (const Token &t : item) {
    if (is_name(t))
      reference = t;
  }
  reference.space.assign(1, ' ');
  Tokens limited{symbol("(", " "), word("SELECT", ""), symbol("*", " "), word("FROM")};
  limited.insert(limited.end(), tokens.begin() + at(from + 1), tokens.begin() + at(clause_end));
  limited.insert(limited.end(), limit.begin(), limit.end());
  limited.push_back(symbol(")"));
  limited.push_back(reference);
  tokens.erase(tokens.begin() + at(from + 1), tokens.begin() + at(clause_end));
  tokens.insert(tokens.begin() + at(from + 1), limited.begin(), limited.end());
  return true;
}

// ROWNUM limit in the WHERE clause of UPDATE or DELETE: the statement
// changes the rows of a limited subquery, found by their physical address.
bool limit_changed_rows(Tokens &tokens, std::size_t i, StatementType type)
{
  if (query_level(tokens, i) != Range{0, tokens.size()})
    return false;
  std::size_t verb = next_code(tokens, 0);
  std::size_t target = next_code(tokens, verb + 1);
  if (target < tokens.size() && tokens[target].is("FROM"))
    target = next_code(tokens, target + 1);
  std::size_t set =
      type == StatementType::Update ? find_top_level(tokens, target, i, "SET") : target;
  std::size_t where = find_top_level(tokens, set, i, "WHERE");
  if (where >= i)
    return false;
  std::size_t target_end = type == StatementType::Update ? set : where;
  std::vector<std::size_t> names;
  for (std::size_t k = target; k < target_end; ++k) {
    if (!tokens[k].is_comment() && !tokens[k].is_symbol("."))
      names.push_back(k);
  }
  if (names.empty())
    return false;
  Token reference = tokens[names.back()];
  reference.space.assign(1, ' ');
  Tokens from(tokens.begin() + at(target), tokens.begin() + at(target_end));
  if (!from.empty())
    from.front().space.assign(1, ' ');

  Tokens limit;
  if (!cut_rownum_conjunct(tokens, i, where, tokens.size(), limit))
    return false;
  std::size_t rest = find_top_level(tokens, set, tokens.size(), "WHERE");
  Tokens subquery{word("WHERE"),    reference,          symbol("."),      word("ctid", ""),
                  symbol("=", " "), word("ANY"),        symbol("(", " "), word("ARRAY", ""),
                  symbol("("),      word("SELECT", ""), reference,        symbol("."),
                  word("ctid", ""), word("FROM")};
  subquery.insert(subquery.end(), from.begin(), from.end());
  subquery.insert(subquery.end(), tokens.begin() + at(rest), tokens.end());
  subquery.insert(subquery.end(), limit.begin(), limit.end());
  subquery.insert(subquery.end(), {symbol(")"), symbol(")")});
  tokens.erase(tokens.begin() + at(rest), tokens.end());
  tokens.insert(tokens.end(), subquery.begin(), subquery.end());
  return true;
}

// UPDATE t [alias] SET ... ROWNUM ... [WHERE c]: rows are numbered in a
// subquery over the same rows and joined back by their physical address.
int number_updated_rows(Tokens &tokens)
{
  std::size_t update = next_code(tokens, 0);
  std::size_t set = find_top_level(tokens, update + 1, tokens.size(), "SET");
  if (set >= tokens.size())
    return 0;
  std::size_t where = find_top_level(tokens, set + 1, tokens.size(), "WHERE");
  // ROWNUM anywhere in the SET clause but inside subqueries, which count
  // their own rows.
  bool any = false;
  std::vector<bool> subquery; // per open parenthesis
  for (std::size_t i = set + 1; i < where; ++i) {
    if (tokens[i].is_symbol("(")) {
      std::size_t n = next_code(tokens, i + 1);
      subquery.push_back(n < where && tokens[n].is("SELECT"));
    } else if (tokens[i].is_symbol(")") && !subquery.empty()) {
      subquery.pop_back();
    } else if (is_rownum(tokens, i) &&
               std::find(subquery.begin(), subquery.end(), true) == subquery.end()) {
      tokens[i] = Token{TokenKind::Word, "rownum_.n", tokens[i].space};
      any = true;
    }
  }
  if (!any)
    return 0;

  // Target: the name tokens between UPDATE and SET; a last word not after a
  // dot is the alias.
  std::vector<std::size_t> names;
  for (std::size_t k = update + 1; k < set; ++k) {
    if (!tokens[k].is_comment() && !tokens[k].is_symbol("."))
      names.push_back(k);
  }
  if (names.empty())
    return 903; // invalid table name
  Tokens target(tokens.begin() + at(update + 1), tokens.begin() + at(set));
  Token reference = tokens[names.back()];
  reference.space.assign(1, ' ');

  Tokens sub{word("FROM"), symbol("(", " "),   word("SELECT", ""), reference,
             symbol("."),  word("ctid", ""),   word("AS"),         word("row_ctid"),
             symbol(","),  word("row_number"), symbol("("),        symbol(")"),
             word("OVER"), symbol("(", " "),   symbol(")"),        word("AS"),
             word("n"),    word("FROM")};
  sub.insert(sub.end(), target.begin(), target.end());
  sub.insert(sub.end(), tokens.begin() + at(where), tokens.end());
  Tokens join{symbol(")", " "), word("rownum_"),  word("WHERE"),    reference,
              symbol("."),      word("ctid", ""), symbol("=", " "), word("rownum_.row_ctid")};
  sub.insert(sub.end(), join.begin(), join.end());
  tokens.erase(tokens.begin() + at(where), tokens.end());
  tokens.insert(tokens.end(), sub.begin(), sub.end());
  return 0;
}

bool is_group_function(const Token &t)
{
  for (const char *f : {"COUNT", "SUM", "MIN", "MAX", "AVG"}) {
    if (t.kind == TokenKind::Word && t.is(f))
      return true;
  }
  return false;
}

// Whether the query groups: GROUP BY, or a group function in the select
// list that is no window function.
bool groups_rows(const Tokens &tokens, std::size_t select, std::size_t from, std::size_t end)
{
  if (find_top_level(tokens, from, end, "GROUP") < end)
    return true;
  for (std::size_t k = select + 1; k < from; ++k) {
    std::size_t open = next_code(tokens, k + 1);
    if (open >= from || !tokens[open].is_symbol("(") || !is_group_function(tokens[k]))
      continue;
    std::size_t after = next_code(tokens, matching_paren(tokens, open) + 1);
    if (!(after < from && tokens[after].is("OVER")))
      return true;
  }
  return false;
}

// ROWNUM in the select list of a query that aggregates: inside a group
// function (MAX(ROWNUM)) it numbers the rows going in, which a subquery of
// the one table or subquery read does ("FROM t x WHERE c" as "FROM (SELECT
// x.*, row_number() OVER () AS vlm_rownum FROM t x WHERE c) x"); outside
// one it is no group expression: ORA-00937, or ORA-00979 with GROUP BY.
// Returns an Oracle error, 0 when done, -1 for any other place.
int number_aggregated_rows(Tokens &tokens, std::size_t i)
{
  bool in_group_function = false;
  std::size_t k = i;
  Range level;
  for (;;) {
    level = query_level(tokens, k);
    std::size_t first = next_code(tokens, level.first);
    if (first < level.second && tokens[first].is("SELECT"))
      break;
    if (level.first == 0)
      return -1;
    std::size_t function = prev_code(tokens, level.first - 1);
    in_group_function = in_group_function ||
                        (function < tokens.size() && is_group_function(tokens[function]));
    k = level.first - 1;
  }
  if (has_set_operation(tokens, level))
    return -1;
  std::size_t select = find_top_level(tokens, level.first, level.second, "SELECT");
  std::size_t from = find_top_level(tokens, select, level.second, "FROM");
  if (from >= level.second || i < select || i > from ||
      !groups_rows(tokens, select, from, level.second))
    return -1;
  if (!in_group_function)
    return find_top_level(tokens, from, level.second, "GROUP") < level.second ? 979 : 937;
  std::size_t from_end = level.second;
  for (const char *w : {"WHERE", "GROUP", "ORDER", "HAVING", "FOR"})
    from_end = std::min(from_end, find_top_level(tokens, from, level.second, w));
  auto items = split_commas(tokens, from + 1, from_end);
  if (items.size() != 1 || find_top_level(tokens, from + 1, from_end, "JOIN") < from_end)
    return 3001;
  Token reference;
  for (std::size_t t = items[0].first; t < items[0].second; ++t) {
    if (is_name(tokens[t]))
      reference = tokens[t];
  }
  if (reference.text.empty())
    return 3001;
  reference.space.assign(1, ' ');
  std::size_t clause_end = level.second;
  for (const char *w : {"GROUP", "ORDER", "HAVING", "FOR"})
    clause_end = std::min(clause_end, find_top_level(tokens, from, level.second, w));
  Tokens numbered{symbol("(", " "), word("SELECT", ""), reference, symbol("."), symbol("*"),
                  symbol(","), word("row_number"), symbol("("), symbol(")"), word("OVER"),
                  symbol("(", " "), symbol(")"), word("AS"), word("vlm_rownum"), word("FROM")};
  numbered.insert(numbered.end(), tokens.begin() + at(from + 1), tokens.begin() + at(clause_end));
  numbered.insert(numbered.end(), {symbol(")"), reference});
  tokens.erase(tokens.begin() + at(from + 1), tokens.begin() + at(clause_end));
  tokens.insert(tokens.begin() + at(from + 1), numbered.begin(), numbered.end());
  // Every ROWNUM of the select list in a group function reads the number.
  for (std::size_t t = select + 1; t < from; ++t) {
    if (is_rownum(tokens, t))
      tokens[t] = word("vlm_rownum", tokens[t].space);
  }
  return 0;
}

} // namespace

int rewrite_rownum(Tokens &tokens, StatementType type)
{
  if (type == StatementType::Update || type == StatementType::Delete) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (is_rownum(tokens, i) && limit_changed_rows(tokens, i, type))
        break;
    }
    return type == StatementType::Update ? number_updated_rows(tokens) : 0;
  }
  if (type != StatementType::Select && type != StatementType::Insert)
    return 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_rownum(tokens, i))
      continue;
    bool unsupported = false;
    if (limit_rows(tokens, i, unsupported)) {
      i = 0; // indices moved; look again from the start
      continue;
    }
    if (unsupported)
      return 3001;
    if (int code = number_aggregated_rows(tokens, i); code >= 0) {
      if (code != 0)
        return code;
      i = 0;
      continue;
    }
    Token space_holder = tokens[i];
    Tokens numbered{word("row_number", space_holder.space),
                    symbol("("),
                    symbol(")"),
                    word("OVER"),
                    symbol("(", " "),
                    symbol(")")};
    tokens.erase(tokens.begin() + at(i));
    tokens.insert(tokens.begin() + at(i), numbered.begin(), numbered.end());
  }
  return 0;
}

} // namespace vlmoci::sql
