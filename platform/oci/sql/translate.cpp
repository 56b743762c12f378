#include "sql/translate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "plsql/bind_arguments.h"
#include "plsql/block.h"
#include "plsql/goto_labels.h"
#include "plsql/stored_code.h"
#include "plsql/stored_source.h"
#include "sql/bind_numbers.h"
#include "sql/dependent_views.h"
#include "sql/force_views.h"
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

struct ErrorText {
  int code;
  const char *text;
};

constexpr ErrorText kErrorTexts[] = {
    {900, "invalid SQL statement"},
    {901, "invalid CREATE command"},
    {902, "invalid datatype"},
    {905, "missing keyword"},
    {906, "missing left parenthesis"},
    {907, "missing right parenthesis"},
    {911, "invalid character"},
    {913, "too many values"},
    {925, "missing INTO keyword"},
    {903, "invalid table name"},
    {904, "invalid identifier"},
    {918, "column ambiguously defined"},
    {922, "missing or invalid option"},
    {933, "SQL command not properly ended"},
    {936, "missing expression"},
    {947, "not enough values"},
    {972, "identifier is too long"},
    {1740, "missing double quote in identifier"},
    {29833, "indextype does not exist"},
    {1741, "illegal zero-length identifier"},
    {1742, "comment not properly terminated"},
    {1756, "quoted string not properly terminated"},
    {1704, "string literal too long"},
    {1416, "two tables cannot be outer-joined to each other"},
    {1417, "a table may be outer joined to at most one other table"},
    {1468, "a predicate may reference only one outer-joined table"},
    {1719, "outer join operator (+) not allowed in operand of OR or IN"},
    {25156, "old style outer join (+) cannot be used with ANSI joins"},
    {6550, "line 1, column 1:\nPLS-00103: unsupported PL/SQL construct"},
    {910, "specified length too long for its datatype"},
    {1723, "zero-length columns are not allowed"},
    {1724, "floating point precision is out of range (1 to 126)"},
    {1727, "numeric precision specifier is out of range (1 to 38)"},
    {1728, "numeric scale specifier is out of range (-84 to 127)"},
    {1754, "a table may contain only one column of type LONG"},
    {4013, "number to CACHE must be less than one cycle"},
    {990, "missing or invalid privilege"},
    {3001, "unimplemented feature"},
    {932, "inconsistent datatypes"},
    {937, "not a single-group group function"},
    {979, "not a GROUP BY expression"},
    {1790, "expression must have same datatype as corresponding expression"},
    {909, "invalid number of arguments"},
    {1799, "a column may not be outer-joined to a subquery"},
    {935, "group function is nested too deeply"},
    {25154, "column part of USING clause cannot have qualifier"},
    {30485, "missing ORDER BY expression in the window specification"},
    {2283, "cannot alter starting sequence number"},
    {4010, "the number of values to CACHE must be greater than 1"},
    {4005, "INCREMENT must be less than MAXVALUE minus MINVALUE"},
    {2287, "sequence number not allowed here"},
    {984, "column not allowed here"},
};

TranslationError error(int code)
{
  if (code == plsql::kIllegalGoto) {
    return TranslationError{6550, "ORA-06550: line 1, column 1:\nPLS-00375: illegal GOTO statement; "
                                  "this GOTO cannot branch to label"};
  }
  const char *text = "invalid SQL statement";
  for (const ErrorText &e : kErrorTexts) {
    if (e.code == code)
      text = e.text;
  }
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
  return TranslationError{code, std::string(prefix) + text};
}

struct Kind {
  StatementType type;
  bool ddl;
};

// The statement's kind from its first words; false for an unknown statement.
bool classify(const Tokens &tokens, Kind &kind)
{
  std::size_t first = next_code(tokens, 0);
  while (first < tokens.size() && tokens[first].is_symbol("("))
    first = next_code(tokens, first + 1);
  if (first >= tokens.size())
    return false;
  const Token &t = tokens[first];
  struct Entry {
    const char *word;
    StatementType type;
    bool ddl;
  };
  static constexpr Entry kEntries[] = {
      {"SELECT", StatementType::Select, false},     {"WITH", StatementType::Select, false},
      {"INSERT", StatementType::Insert, false},     {"UPDATE", StatementType::Update, false},
      {"DELETE", StatementType::Delete, false},     {"MERGE", StatementType::Update, false},
      {"CREATE", StatementType::Create, true},      {"DROP", StatementType::Drop, true},
      {"ALTER", StatementType::Alter, true},        {"BEGIN", StatementType::Begin, false},
      {"DECLARE", StatementType::Declare, false},   {"TRUNCATE", StatementType::Unknown, true},
      {"ANALYZE", StatementType::Unknown, true},    {"GRANT", StatementType::Unknown, true},
      {"REVOKE", StatementType::Unknown, true},     {"RENAME", StatementType::Unknown, true},
      {"COMMENT", StatementType::Unknown, true},    {"LOCK", StatementType::Unknown, false},
      {"COMMIT", StatementType::Unknown, false},    {"ROLLBACK", StatementType::Unknown, false},
      {"SAVEPOINT", StatementType::Unknown, false}, {"SET", StatementType::Unknown, false},
  };
  for (const Entry &e : kEntries) {
    if (t.is(e.word)) {
      kind = {e.type, e.ddl};
      // ALTER SESSION changes settings only; Oracle does not commit for it.
      std::size_t second = next_code(tokens, first + 1);
      if (t.is("ALTER") && second < tokens.size() && tokens[second].is("SESSION"))
        kind.ddl = false;
      return true;
    }
  }
  return false;
}

bool is_plsql(StatementType type)
{
  return type == StatementType::Begin || type == StatementType::Declare;
}

// An SQL statement must not end in ";" (a PL/SQL block must).
int check_end(const Tokens &tokens, StatementType type)
{
  if (is_plsql(type))
    return 0;
  std::size_t last = prev_code(tokens, tokens.size());
  if (last < tokens.size() && tokens[last].is_symbol(";"))
    return 911;
  for (const Token &t : tokens) {
    if (t.is_symbol(";"))
      return 933;
  }
  return 0;
}

// "FOR UPDATE OF t.c" locks table t; WAIT n goes (the call layer limits the
// wait: Translation::lock_wait_ms); an
// ORDER BY written after FOR UPDATE moves before it.
// Returns whether the query locks rows.
bool rewrite_for_update(Tokens &tokens)
{
  std::size_t for_word = tokens.size();
  std::size_t update = tokens.size();
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    std::size_t n = next_code(tokens, i + 1);
    if (tokens[i].is("FOR") && n < tokens.size() && tokens[n].is("UPDATE")) {
      for_word = i;
      update = n;
    }
  }
  if (update == tokens.size())
    return false;
  auto [level_begin, level_end] = query_level(tokens, update);
  std::size_t order = find_top_level(tokens, update + 1, level_end, "ORDER");
  if (order < level_end) {
    Tokens clause(tokens.begin() + at(order), tokens.begin() + at(level_end));
    tokens.erase(tokens.begin() + at(order), tokens.begin() + at(level_end));
    tokens.insert(tokens.begin() + at(for_word), clause.begin(), clause.end());
    update += clause.size();
    if (tokens[for_word + clause.size()].space.empty())
      tokens[for_word + clause.size()].space.assign(1, ' ');
  }
  std::size_t of = next_code(tokens, update + 1);
  if (of < tokens.size() && tokens[of].is("OF")) {
    std::size_t end = of + 1;
    while (end < tokens.size() && !tokens[end].is("NOWAIT") && !tokens[end].is("WAIT") &&
           !tokens[end].is("SKIP") && !tokens[end].is_symbol(")")) {
      ++end;
    }
    Tokens tables;
    bool all_qualified = true;
    for (auto [b, e] : split_commas(tokens, of + 1, end)) {
      std::vector<std::size_t> names;
      for (std::size_t k = b; k < e; ++k) {
        if (!tokens[k].is_comment() && !tokens[k].is_symbol("."))
          names.push_back(k);
      }
      if (names.size() < 2) {
        all_qualified = false;
        break;
      }
      if (!tables.empty())
        tables.push_back(symbol(","));
      Token table = tokens[names[names.size() - 2]];
      table.space.assign(1, ' ');
      tables.push_back(table);
    }
    auto erase_from = tokens.begin() + at(all_qualified ? of + 1 : of);
    tokens.erase(erase_from, tokens.begin() + at(end));
    if (all_qualified) {
      tokens.insert(tokens.begin() + at(of + 1), tables.begin(), tables.end());
    }
  }
  for (std::size_t i = update; i < tokens.size(); ++i) {
    std::size_t n = next_code(tokens, i + 1);
    if (tokens[i].is("WAIT") && n < tokens.size() && tokens[n].kind == TokenKind::Number) {
      tokens.erase(tokens.begin() + at(i), tokens.begin() + at(n + 1));
      break;
    }
  }
  return true;
}

// An SQL string literal holds at most 4000 bytes (PL/SQL's more).
int check_literals(const Tokens &tokens)
{
  for (const Token &t : tokens) {
    if (t.kind != TokenKind::String)
      continue;
    std::size_t open = t.text.find('\'');
    std::size_t bytes = 0;
    for (std::size_t i = open + 1; i + 1 < t.text.size(); ++i) {
      ++bytes;
      if (t.text[i] == '\'' && t.text[i + 1] == '\'')
        ++i;
    }
    if (bytes > 4000)
      return 1704;
  }
  return 0;
}

// Oracle's set operators have equal precedence and run left to right;
// PostgreSQL's INTERSECT binds tighter: what comes before an INTERSECT that
// follows another set operator goes in parentheses.
void order_set_operations(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is("INTERSECT"))
      continue;
    auto [begin, end] = query_level(tokens, i);
    std::size_t earlier = i;
    for (const char *w : {"UNION", "MINUS", "EXCEPT", "INTERSECT"}) {
      earlier = std::min(earlier, find_top_level(tokens, begin, i, w));
    }
    if (earlier >= i)
      continue;
    std::size_t start = next_code(tokens, begin);
    if (start < i && tokens[start].is("WITH"))
      start = find_top_level(tokens, start, earlier, "SELECT");
    if (start >= earlier)
      continue;
    tokens.insert(tokens.begin() + at(i), symbol(")", " "));
    tokens.insert(tokens.begin() + at(start), symbol("(", tokens[start].space));
    tokens[start + 1].space.clear();
    i += 2;
  }
}

// The n of "FOR UPDATE [OF ...] WAIT n" in milliseconds, or -1.
int32_t for_update_wait(const Tokens &tokens)
{
  bool for_update = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::size_t n = next_code(tokens, i + 1);
    if (n >= tokens.size())
      break;
    if (tokens[i].is("FOR") && tokens[n].is("UPDATE"))
      for_update = true;
    if (for_update && tokens[i].is("WAIT") && tokens[n].kind == TokenKind::Number) {
      const double seconds = std::strtod(tokens[n].text.c_str(), nullptr);
      return seconds >= 2000000 ? 2000000000 : std::max(1, static_cast<int32_t>(seconds * 1000));
    }
  }
  return -1;
}

// The code token past a literal or a dotted name starting at code[k], or
// code.size() when none starts there.
std::size_t past_plain_value(const Tokens &tokens, const std::vector<std::size_t> &code,
                             std::size_t k)
{
  if (k >= code.size())
    return code.size();
  const Token &first = tokens[code[k]];
  if (first.kind == TokenKind::Number || first.kind == TokenKind::String)
    return k + 1;
  if (!is_name(first))
    return code.size();
  while (k + 2 < code.size() && tokens[code[k + 1]].is_symbol(".") && is_name(tokens[code[k + 2]]))
    k += 2;
  return k + 1;
}

// "BEGIN name[(args)]; [:bind := value; ...] [EXCEPTION WHEN OTHERS THEN
// :bind := SQLCODE | SQLERRM; ...] END;", each value a literal or a dotted
// name: the catalogue name of the routine, else empty. Nothing but the
// call reads or writes the database.
std::string single_call(const Tokens &tokens)
{
  std::vector<std::size_t> code;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is_comment())
      code.push_back(i);
  }
  if (code.size() < 5 || !tokens[code[0]].is("BEGIN"))
    return {};
  std::string name;
  std::size_t k = 1;
  while (k < code.size() && is_name(tokens[code[k]])) {
    if (!name.empty())
      name += '.';
    name += catalog_name(tokens[code[k]]);
    if (k + 1 < code.size() && tokens[code[k + 1]].is_symbol(".")) {
      k += 2;
      continue;
    }
    ++k;
    break;
  }
  if (name.empty() || k >= code.size())
    return {};
  if (tokens[code[k]].is_symbol("(")) {
    std::size_t close = matching_paren(tokens, code[k]);
    while (k < code.size() && code[k] <= close)
      ++k;
  }
  if (k >= code.size() || !tokens[code[k]].is_symbol(";"))
    return {};
  ++k;
  while (k + 1 < code.size() && tokens[code[k]].kind == TokenKind::Bind &&
         tokens[code[k + 1]].is_symbol(":=")) {
    k = past_plain_value(tokens, code, k + 2);
    if (k >= code.size() || !tokens[code[k]].is_symbol(";"))
      return {};
    ++k;
  }
  if (k + 3 < code.size() && tokens[code[k]].is("EXCEPTION")) {
    // The handler must be the block's only one, which every_error_handled
    // reads.
    if (!tokens[code[k + 1]].is("WHEN") || !tokens[code[k + 2]].is("OTHERS"))
      return {};
    for (std::size_t h = k + 1; h < code.size(); ++h) {
      if (tokens[code[h]].is("EXCEPTION"))
        return {};
    }
    std::vector<std::string> codes, messages;
    return every_error_handled(tokens, codes, messages) ? name : std::string();
  }
  if (k >= code.size() || !tokens[code[k]].is("END"))
    return {};
  ++k;
  if (k < code.size() && tokens[code[k]].is_symbol(";"))
    ++k;
  return k == code.size() ? name : std::string();
}

// The translation of the one INSERT, UPDATE or DELETE a block runs; none
// when it runs anything else or the statement returns values.
std::shared_ptr<const Translation> lone_dml_translation(const Tokens &tokens, bool &commits)
{
  const std::string statement = lone_dml(tokens, commits);
  if (statement.empty())
    return nullptr;
  TranslationResult dml = translate(statement);
  const StatementType type = dml.translation.type;
  if (!dml.ok() || !dml.translation.returning.empty() ||
      !(type == StatementType::Insert || type == StatementType::Update ||
        type == StatementType::Delete)) {
    commits = false;
    return nullptr;
  }
  return std::make_shared<const Translation>(std::move(dml.translation));
}

// Oracle lets DELETE go without FROM; PostgreSQL does not.
void complete_delete(Tokens &tokens)
{
  std::size_t verb = next_code(tokens, 0);
  std::size_t next = next_code(tokens, verb + 1);
  if (next < tokens.size() && !tokens[next].is("FROM")) {
    tokens.insert(tokens.begin() + at(next), word("FROM"));
  }
}

// "INSERT INTO t x (...)": PostgreSQL wants AS before the target's alias.
void alias_insert_target(Tokens &tokens)
{
  std::size_t into = next_code(tokens, next_code(tokens, 0) + 1);
  if (into >= tokens.size() || !tokens[into].is("INTO"))
    return;
  std::size_t name = next_code(tokens, into + 1);
  if (name >= tokens.size() || !is_name(tokens[name]))
    return;
  std::size_t after = next_code(tokens, name + 1);
  while (after + 1 < tokens.size() && tokens[after].is_symbol(".")) {
    name = next_code(tokens, after + 1);
    after = next_code(tokens, name + 1);
  }
  if (after >= tokens.size() || !is_name(tokens[after]) || tokens[after].is("VALUES") ||
      tokens[after].is("SELECT") || tokens[after].is("WITH") || tokens[after].is("AS")) {
    return;
  }
  tokens.insert(tokens.begin() + at(after), word("AS"));
}

// "UPDATE t x SET x.c = ...": PostgreSQL names the columns of SET alone.
void unqualify_set_targets(Tokens &tokens)
{
  std::size_t set = find_top_level(tokens, 0, tokens.size(), "SET");
  if (set >= tokens.size())
    return;
  std::size_t end = find_top_level(tokens, set + 1, tokens.size(), "WHERE");
  end = std::min(end, find_top_level(tokens, set + 1, tokens.size(), "RETURNING"));
  auto items = split_commas(tokens, set + 1, end);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    std::size_t name = next_code(tokens, it->first);
    std::size_t dot = next_code(tokens, name + 1);
    std::size_t column = next_code(tokens, dot + 1);
    std::size_t equals = next_code(tokens, column + 1);
    if (equals >= it->second || !is_name(tokens[name]) || !tokens[dot].is_symbol(".") ||
        !is_name(tokens[column]) || !tokens[equals].is_symbol("=")) {
      continue;
    }
    tokens[column].space = tokens[name].space;
    tokens.erase(tokens.begin() + at(name), tokens.begin() + at(column));
  }
}

// Binds into $1..$n, one parameter per distinct name.
void number_binds(Tokens &tokens, std::vector<std::string> &params)
{
  BindNumbers numbers(params);
  for (Token &t : tokens) {
    if (t.kind != TokenKind::Bind)
      continue;
    const std::size_t number = numbers.number(t.text);
    t.kind = TokenKind::Symbol;
    t.text.assign(1, '$');
    t.text += std::to_string(number);
  }
}

// "VLM.package.function(" as the package schema's function: a package of
// the system owner lives in a schema of its own name.
void call_owner_package_functions(Tokens &tokens)
{
  for (std::size_t i = 0; i + 5 < tokens.size(); ++i) {
    if (!tokens[i].is("VLM") || !tokens[i + 1].is_symbol(".") || !is_name(tokens[i + 2]) ||
        !tokens[i + 3].is_symbol(".") || !is_name(tokens[i + 4])) {
      continue;
    }
    std::size_t paren = next_code(tokens, i + 5);
    if (paren >= tokens.size() || !tokens[paren].is_symbol("("))
      continue;
    std::string space = tokens[i].space;
    tokens.erase(tokens.begin() + at(i), tokens.begin() + at(i + 2));
    tokens[i].space = space;
  }
}

// CREATE [OR REPLACE] [FORCE | NOFORCE] VIEW name [(columns)] AS query:
// the query gets the rewrites of a query; FORCE goes.
bool rewrite_view(Tokens &tokens, int &code)
{
  std::size_t k = next_code(tokens, 0);
  if (k >= tokens.size() || !tokens[k].is("CREATE"))
    return false;
  k = next_code(tokens, k + 1);
  const bool replaces = k < tokens.size() && tokens[k].is("OR");
  if (replaces)
    k = next_code(tokens, next_code(tokens, k + 1) + 1);
  const bool force = k < tokens.size() && tokens[k].is("FORCE");
  if (k < tokens.size() && (tokens[k].is("FORCE") || tokens[k].is("NOFORCE"))) {
    tokens.erase(tokens.begin() + at(k));
  }
  if (k >= tokens.size() || !tokens[k].is("VIEW"))
    return false;
  std::size_t as = find_top_level(tokens, k + 1, tokens.size(), "AS");
  if (as >= tokens.size()) {
    code = 905;
    return true;
  }
  Tokens query(tokens.begin() + at(as + 1), tokens.end());
  bool locks_rows = false;
  const bool read_only = take_view_clauses(query);
  code = check_sequence_places(query, StatementType::Select, true);
  if (code == 0)
    code = rewrite_dml(query, StatementType::Select, locks_rows);
  if (read_only)
    wrap_read_only_view(query);
  tokens.erase(tokens.begin() + at(as + 1), tokens.end());
  tokens.insert(tokens.end(), query.begin(), query.end());
  const std::string relation = relation_named_after(tokens, k);
  std::vector<std::string> columns;
  if (force) {
    // The view's own column names, when it gives them.
    std::size_t open = next_code(tokens, next_code(tokens, k + 1) + 1);
    while (open < as && tokens[open].is_symbol("."))
      open = next_code(tokens, next_code(tokens, open + 1) + 1);
    if (open < as && tokens[open].is_symbol("(")) {
      for (auto [b, e] : split_commas(tokens, open + 1, matching_paren(tokens, open))) {
        if (const std::size_t name = next_code(tokens, b); name < e && is_name(tokens[name]))
          columns.push_back(catalog_name(tokens[name]));
      }
    }
  }
  if (replaces && code == 0)
    replace_view_through_call(tokens, relation);
  if (force && code == 0)
    force_view_through_call(tokens, relation, replaces, render(query), columns);
  return true;
}

// The format of "SET <setting> = '...'" (ALTER SESSION SET NLS_DATE_FORMAT
// as translated: orafce.nls_date_format), else empty.
std::string session_date_format(const Tokens &tokens,
                                std::string_view setting = "orafce.nls_date_format")
{
  std::size_t set = next_code(tokens, 0);
  std::size_t name = next_code(tokens, set + 1);
  std::size_t equals = next_code(tokens, name + 1);
  std::size_t value = next_code(tokens, equals + 1);
  if (value >= tokens.size() || !tokens[set].is("SET") ||
      tokens[name].text != setting || tokens[value].kind != TokenKind::String)
    return {};
  const std::string &quoted = tokens[value].text;
  std::string format;
  for (std::size_t i = quoted.find('\'') + 1; i + 1 < quoted.size(); ++i) {
    format += quoted[i];
    if (quoted[i] == '\'' && quoted[i + 1] == '\'')
      ++i;
  }
  return format;
}

// A select list may not be empty ("SELECT FROM t"), as PostgreSQL allows.
int check_select_lists(const Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is("SELECT") || tokens[i].kind != TokenKind::Word)
      continue;
    std::size_t n = next_code(tokens, i + 1);
    if (n < tokens.size() && (tokens[n].is("DISTINCT") || tokens[n].is("UNIQUE") ||
                              tokens[n].is("ALL")))
      n = next_code(tokens, n + 1);
    if (n >= tokens.size() || tokens[n].is("FROM"))
      return 936;
  }
  return 0;
}

} // namespace

int rewrite_dml(Tokens &tokens, StatementType type, bool &locks_rows)
{
  if (int code = check_select_lists(tokens); code != 0)
    return code;
  if (int code = check_literal_types(tokens); code != 0)
    return code;
  if (int code = check_query_forms(tokens); code != 0)
    return code;
  select_unique_as_distinct(tokens);
  group_by_numbers_as_constants(tokens);
  rewrite_dml_on_subqueries(tokens, type);
  call_owner_package_functions(tokens);
  order_set_operations(tokens);
  rewrite_merge(tokens);
  if (int code = rewrite_connect_by(tokens); code != 0)
    return code;
  if (int code = rewrite_multi_table_insert(tokens); code != 0)
    return code;
  if (type == StatementType::Delete)
    complete_delete(tokens);
  if (type == StatementType::Update)
    unqualify_set_targets(tokens);
  if (type == StatementType::Insert)
    alias_insert_target(tokens);
  int code = rewrite_outer_joins(tokens);
  if (code == 0)
    code = rewrite_keep_aggregates(tokens);
  if (code != 0)
    return code;
  number_repeated_groups(tokens);
  rewrite_aggregates(tokens);
  number_range_keys(tokens);
  rewrite_spatial(tokens);
  rewrite_object_attributes(tokens);
  rewrite_contains(tokens);
  drop_full_second_fractions(tokens);
  type_datetime_items(tokens);
  rewrite_at_time_zone(tokens);
  extract_in_utc(tokens);
  tokens = rewrite_expressions(tokens);
  call_package_constants(tokens);
  qualify_dictionary_views(tokens);
  name_rowid_columns(tokens);
  code = rewrite_rownum(tokens, type);
  if (code != 0)
    return code;
  locks_rows = rewrite_for_update(tokens);
  return 0;
}

TranslationResult translate(std::string_view oracle_sql)
{
  TranslationResult result;
  Tokens tokens;
  if (TokenizeError e = tokenize(oracle_sql, tokens); e.code != 0) {
    result.error = error(e.code);
    return result;
  }
  Kind kind{};
  if (!classify(tokens, kind)) {
    result.error = error(900);
    return result;
  }
  if (kind.ddl || kind.type == StatementType::Alter) {
    std::string stored;
    int failed = 0;
    if (plsql::translate_stored_code(tokens, stored, failed)) {
      if (failed != 0) {
        result.error = error(failed);
      } else {
        if (std::string keep = plsql::keep_source_statement(tokens, oracle_sql); !keep.empty())
          stored += ";\n" + keep;
        result.translation = Translation{std::move(stored), {}, {}, kind.type, kind.ddl};
      }
      return result;
    }
  }
  if (int code = is_plsql(kind.type) ? 0 : check_literals(tokens); code != 0) {
    result.error = error(code);
    return result;
  }
  if (int code = check_end(tokens, kind.type); code != 0) {
    result.error = error(code);
    return result;
  }
  if (!is_plsql(kind.type)) {
    if (std::string name = later_function(tokens); !name.empty()) {
      result.error = TranslationError{904, "ORA-00904: \"" + name + "\": invalid identifier"};
      return result;
    }
    if (wrong_argument_count(tokens)) {
      result.error = error(909);
      return result;
    }
  }
  Translation &out = result.translation;
  out.type = kind.type;
  out.ddl = kind.ddl;

  std::vector<std::string> extra;
  std::string keep;
  int code = 0;
  if (is_plsql(kind.type)) {
    if (rewrite_dbms_stats_block(tokens)) {
      tokens = rewrite_expressions(tokens);
    } else if (!rewrite_dbms_utility_block(tokens, out.returning)) {
      plsql::Block block;
      if (int failed = plsql::translate_block(tokens, block); failed != 0) {
        result.error = error(failed);
        return result;
      }
      out.text = std::move(block.body);
      out.params = std::move(block.binds);
      out.plsql = true;
      out.autonomous = block.autonomous;
      out.call_target = single_call(tokens);
      out.bind_arguments = plsql::bind_arguments(tokens);
      out.types = std::move(block.types);
      out.lone_dml = lone_dml_translation(tokens, out.lone_dml_commits);
      out.every_error_handled =
          !out.autonomous &&
          sql::every_error_handled(tokens, out.handler_codes, out.handler_messages);
      return result;
    }
  } else {
    switch (kind.type) {
    case StatementType::Select:
    case StatementType::Insert:
    case StatementType::Update:
    case StatementType::Delete:
      out.lock_wait_ms = for_update_wait(tokens);
      call_package_functions(tokens);
      if (kind.type == StatementType::Select)
        call_parameterless_routines(tokens);
      code = check_sequence_places(tokens, kind.type, false);
      if (code == 0)
        code = strip_returning_into(tokens, out.returning);
      if (code == 0)
        code = rewrite_dml(tokens, kind.type, out.locks_rows);
      type_untyped_binds(tokens);
      if (out.locks_rows)
        select_locked_row_ids(tokens);
      break;
    default:
      keep = plsql::keep_source_statement(tokens, oracle_sql); // CREATE TYPE's text
      code = check_sequence_defaults(tokens);
      out.sets_transaction = rewrite_set_transaction(tokens, out.snapshot_now);
      drop_commit_comment(tokens);
      if (code == 0 && !rewrite_view(tokens, code)) {
        code = rewrite_ddl(tokens, extra);
        if (code == 0) {
          tokens = rewrite_expressions(tokens);
          lock_past_background_workers(tokens);
        }
        if (code == 0) {
          out.session_date_format = session_date_format(tokens);
          out.session_timestamp_format =
              session_date_format(tokens, "vlm_session.nls_timestamp_format");
          out.session_timestamp_tz_format =
              session_date_format(tokens, "vlm_session.nls_timestamp_tz_format");
        }
      }
    }
  }
  if (code != 0) {
    result.error = error(code);
    return result;
  }
  number_binds(tokens, out.params);
  out.text = render(tokens);
  out.single_row = kind.type == StatementType::Select && single_row_query(tokens);
  if (kind.type == StatementType::Insert)
    note_insert_width(tokens, out);
  if (kind.type == StatementType::Insert && out.returning.empty())
    out.values_row = values_row_of(tokens);
  for (const std::string &statement : extra)
    out.text += ";\n" + statement;
  if (!keep.empty())
    out.text += ";\n" + keep;
  return result;
}

} // namespace vlmoci::sql
