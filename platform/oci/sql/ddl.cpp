#include <algorithm>
#include <cstdlib>

#include "sql/column_types.h"
#include "sql/dependent_views.h"
#include "sql/disabled_at_creation.h"
#include "sql/dotted_name.h"
#include "sql/object_grants.h"
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

using Range = std::pair<std::size_t, std::size_t>;

constexpr int kInvalidCreate = 901;
constexpr int kSecondLongColumn = 1754;

Token literal(std::string_view text)
{
  return Token{TokenKind::String, quote_literal(text), ""};
}

Tokens copy(const Tokens &tokens, Range r)
{
  return Tokens(tokens.begin() + at(r.first), tokens.begin() + at(r.second));
}

void append(Tokens &out, const Tokens &more)
{
  out.insert(out.end(), more.begin(), more.end());
}

// Index after a possibly dotted name starting at the code token at or after i.
std::size_t skip_name(const Tokens &tokens, std::size_t i, std::size_t end)
{
  i = next_code(tokens, i);
  if (i >= end || !is_name(tokens[i]))
    return i;
  std::size_t after = i + 1;
  while (true) {
    std::size_t dot = next_code(tokens, after);
    std::size_t name = next_code(tokens, dot + 1);
    if (dot >= end || !tokens[dot].is_symbol(".") || name >= end || !is_name(tokens[name]))
      return after;
    after = name + 1;
  }
}

// The name tokens of [b, e) rendered as PostgreSQL reads them.
std::string name_text(const Tokens &tokens, std::size_t b, std::size_t e)
{
  std::string out;
  for (std::size_t k = b; k < e; ++k) {
    const Token &t = tokens[k];
    if (t.is_comment())
      continue;
    if (t.is_symbol(".")) {
      out += '.';
      continue;
    }
    out += sql_name(t);
  }
  return out;
}

// Index after a storage or physical-attribute clause starting at i; i when
// none starts there.
std::size_t skip_storage_clause(const Tokens &tokens, std::size_t i, std::size_t end)
{
  i = next_code(tokens, i);
  if (i >= end || tokens[i].kind != TokenKind::Word)
    return i;
  const Token &t = tokens[i];
  std::size_t n = next_code(tokens, i + 1);
  auto number_after = [&]() {
    return n < end && tokens[n].kind == TokenKind::Number ? n + 1 : i + 1;
  };
  auto paren_after = [&]() {
    if (n < end && tokens[n].is_symbol("("))
      return std::min(matching_paren(tokens, n), end - 1) + 1;
    return i + 1;
  };
  for (const char *w : {"LOGGING", "NOLOGGING", "NOCOMPRESS", "CACHE", "NOCACHE", "NOPARALLEL",
                        "MONITORING", "NOMONITORING", "ONLINE", "NOSORT", "REVERSE", "OVERFLOW",
                        "ROWDEPENDENCIES", "NOROWDEPENDENCIES", "BITMAP"}) {
    if (t.is(w))
      return i + 1;
  }
  for (const char *w :
       {"PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS", "FREELISTS", "COMPRESS", "PCTTHRESHOLD"}) {
    if (t.is(w))
      return number_after();
  }
  if (t.is("TABLESPACE"))
    return skip_name(tokens, n, end);
  if (t.is("STORAGE"))
    return paren_after();
  if (t.is("PARALLEL"))
    return n < end && tokens[n].is_symbol("(") ? paren_after() : number_after();
  if (t.is("COMPUTE") && n < end && tokens[n].is("STATISTICS"))
    return n + 1;
  if (t.is("ORGANIZATION") && n < end && (tokens[n].is("HEAP") || tokens[n].is("INDEX")))
    return n + 1;
  if (t.is("FREELIST") && n < end && tokens[n].is("GROUPS")) {
    std::size_t v = next_code(tokens, n + 1);
    return v < end && tokens[v].kind == TokenKind::Number ? v + 1 : n + 1;
  }
  if ((t.is("ENABLE") || t.is("DISABLE")) && n < end && tokens[n].is("ROW")) {
    std::size_t m = next_code(tokens, n + 1);
    return m < end && tokens[m].is("MOVEMENT") ? m + 1 : i;
  }
  if (t.is("LOB") && n < end && tokens[n].is_symbol("(")) {
    // LOB (columns) STORE AS [segment] [(parameters)]
    std::size_t k = next_code(tokens, std::min(matching_paren(tokens, n), end - 1) + 1);
    if (k < end && tokens[k].is("STORE"))
      k = next_code(tokens, k + 1);
    if (k < end && tokens[k].is("AS"))
      k = next_code(tokens, k + 1);
    if (k < end && is_name(tokens[k]) && !tokens[k].is("TABLESPACE"))
      k = next_code(tokens, k + 1);
    if (k < end && tokens[k].is_symbol("("))
      k = std::min(matching_paren(tokens, k), end - 1) + 1;
    return k;
  }
  if (t.is("USING") && n < end && tokens[n].is("INDEX")) {
    std::size_t k = next_code(tokens, n + 1);
    if (k < end && tokens[k].is_symbol("("))
      return std::min(matching_paren(tokens, k), end - 1) + 1;
    while (true) {
      std::size_t after = skip_storage_clause(tokens, k, end);
      if (after == next_code(tokens, k))
        return k;
      k = after;
    }
  }
  return i;
}

// Removes every storage clause found in [from, end) at depth 0.
void drop_storage_clauses(Tokens &tokens, std::size_t from, std::size_t end)
{
  std::size_t i = from;
  int depth = 0;
  while (i < end) {
    if (depth == 0) {
      std::size_t after = skip_storage_clause(tokens, i, end);
      std::size_t start = next_code(tokens, i);
      if (after > start && start < end) {
        tokens.erase(tokens.begin() + at(start), tokens.begin() + at(after));
        end -= after - start;
        continue;
      }
    }
    if (tokens[i].is_symbol("("))
      ++depth;
    if (tokens[i].is_symbol(")"))
      --depth;
    ++i;
  }
}

// Removes the USING INDEX clauses of a constraint or column definition;
// nothing else in them is a storage clause.
void drop_using_index(Tokens &element)
{
  std::size_t from = 0;
  while (true) {
    std::size_t using_word = find_top_level(element, from, element.size(), "USING");
    if (using_word >= element.size())
      return;
    std::size_t after = skip_storage_clause(element, using_word, element.size());
    if (after > using_word) {
      element.erase(element.begin() + at(using_word), element.begin() + at(after));
      from = using_word;
    } else {
      from = using_word + 1;
    }
  }
}

// The AS of CREATE TABLE ... AS query, or the end. The AS of a LOB
// clause's STORE AS starts no query.
std::size_t query_start(const Tokens &tokens, std::size_t from)
{
  for (std::size_t as = find_top_level(tokens, from, tokens.size(), "AS"); as < tokens.size();
       as = find_top_level(tokens, as + 1, tokens.size(), "AS")) {
    std::size_t n = next_code(tokens, as + 1);
    const std::size_t before = prev_code(tokens, as);
    if (before < tokens.size() && tokens[before].is("STORE"))
      continue;
    if (n < tokens.size() &&
        (tokens[n].is("SELECT") || tokens[n].is("WITH") || tokens[n].is_symbol("("))) {
      return as;
    }
  }
  return tokens.size();
}

bool starts_constraint(const Tokens &tokens, std::size_t i)
{
  i = next_code(tokens, i);
  if (i >= tokens.size())
    return false;
  for (const char *w : {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"}) {
    if (tokens[i].is(w))
      return true;
  }
  return false;
}

struct Declared {
  std::string column;
  std::string oracle; // empty: forget a recorded type
};

// Where a DDL statement declares constraints DISABLE: the table they are
// made on, the statement's text and the calls that make them afterwards.
struct Disabled {
  std::string table;
  std::string seed;
  std::vector<Tokens> *calls = nullptr;
};

// Whether `element` says NOT NULL outside parentheses.
bool says_not_null(const Tokens &element)
{
  for (std::size_t k = find_top_level(element, 0, element.size(), "NOT"); k < element.size();
       k = find_top_level(element, k + 1, element.size(), "NOT")) {
    const std::size_t after = next_code(element, k + 1);
    if (after < element.size() && element[after].is("NULL"))
      return true;
  }
  return false;
}

// "SELECT oracompat.note_declared_not_null('table'::regclass[, '{columns}'])":
// the columns (none: those NOT NULL when it runs) keep NOT NULL when a
// primary key over them is disabled.
Tokens note_declared_not_null(const std::string &table, const std::vector<std::string> &columns,
                              bool all_now)
{
  Tokens call{word("SELECT", ""), word("oracompat.note_declared_not_null"), symbol("("),
              literal(table), symbol("::regclass")};
  if (!all_now) {
    std::string array = "{";
    for (const std::string &c : columns) {
      if (array.size() > 1)
        array += ',';
      array += '"';
      for (char ch : c) {
        if (ch == '"' || ch == '\\')
          array += '\\';
        array += ch;
      }
      array += '"';
    }
    call.push_back(symbol(","));
    call.push_back(literal(array + "}"));
  }
  call.push_back(symbol(")"));
  return call;
}

// Whether the statement says DISABLE anywhere (most say nothing of it).
bool says_disable(const Tokens &tokens)
{
  return std::any_of(tokens.begin(), tokens.end(), [](const Token &t) { return t.is("DISABLE"); });
}

// A column definition with its type mapped and USING INDEX clauses dropped.
Tokens column_definition(const Tokens &tokens, Range r, std::vector<Declared> *declared,
                         const Disabled *disabled = nullptr)
{
  std::size_t name = next_code(tokens, r.first);
  if (name >= r.second)
    return copy(tokens, r);
  Tokens out = copy(tokens, {r.first, name + 1});
  ColumnType type = read_column_type(tokens, name + 1, r.second);
  std::size_t rest = name + 1;
  if (type.recognised) {
    out.push_back(word(type.postgres));
    rest = type.end;
    if (declared)
      declared->push_back({catalog_name(tokens[name]), type.oracle});
  }
  Tokens tail = copy(tokens, {rest, r.second});
  drop_using_index(tail);
  if (disabled != nullptr)
    take_disabled_constraints(tail, &tokens[name], disabled->table, disabled->seed,
                              *disabled->calls);
  drop_constraint_states(tail, false);
  append(out, tail);
  return out;
}

// ALTER SESSION SET TIME_ZONE = value as PostgreSQL's setting: an offset
// '+hh:mm' as an interval (a text offset would be read with POSIX's sign),
// LOCAL as the server's default (so is DBTIMEZONE), a region by its name.
Tokens session_time_zone(const std::string &space, const Token &value)
{
  Tokens out{word("SET", space), word("TIME"), word("ZONE")};
  if (value.kind != TokenKind::String) {
    out.push_back(word(value.is("DBTIMEZONE") ? "DEFAULT" : "LOCAL"));
    return out;
  }
  const std::string &text = value.text;
  const bool offset = text.size() > 3 && (text[1] == '+' || text[1] == '-') &&
                      text.find_first_not_of("0123456789:", 2) == text.size() - 1;
  if (offset)
    out.push_back(word("INTERVAL"));
  out.push_back(Token{TokenKind::String, text, " "});
  if (offset) {
    out.push_back(word("HOUR"));
    out.push_back(word("TO"));
    out.push_back(word("MINUTE"));
  }
  return out;
}

Tokens declare_statement(const std::string &table, const std::vector<Declared> &declared)
{
  Tokens out{word("SELECT", ""),   word("oracompat.declare_column_types"),
             symbol("("),          literal(table),
             symbol("::regclass"), symbol(","),
             word("ARRAY"),        symbol("[")};
  for (std::size_t k = 0; k < declared.size(); ++k) {
    if (k > 0)
      out.push_back(symbol(","));
    out.push_back(literal(declared[k].column));
  }
  out.push_back(symbol("]::text[]"));
  out.push_back(symbol(","));
  out.push_back(word("ARRAY"));
  out.push_back(symbol("["));
  for (std::size_t k = 0; k < declared.size(); ++k) {
    if (k > 0)
      out.push_back(symbol(","));
    if (declared[k].oracle.empty()) {
      out.push_back(word("NULL", ""));
    } else {
      out.push_back(literal(declared[k].oracle));
    }
  }
  out.push_back(symbol("]::text[]"));
  out.push_back(symbol(")"));
  return out;
}

void add_declaration(std::vector<std::string> &extra, const std::string &table,
                     const std::vector<Declared> &declared, bool only_recorded)
{
  std::vector<Declared> wanted;
  for (const Declared &d : declared) {
    if (!only_recorded || !d.oracle.empty())
      wanted.push_back(d);
  }
  if (!wanted.empty())
    extra.push_back(render(declare_statement(table, wanted)));
}

// The LONG and LONG RAW columns declared, of which a table has one at most.
std::size_t long_columns(const std::vector<Declared> &declared)
{
  return std::count_if(declared.begin(), declared.end(), [](const Declared &d) {
    return d.oracle == "LONG" || d.oracle == "LONG RAW";
  });
}

// CREATE [GLOBAL TEMPORARY] TABLE name (elements) clauses [ON COMMIT ...] [AS query]
int create_table(Tokens &tokens, std::size_t table_word, std::vector<std::string> &extra)
{
  std::size_t name_begin = next_code(tokens, table_word + 1);
  std::size_t name_end = skip_name(tokens, name_begin, tokens.size());
  std::string table = name_text(tokens, name_begin, name_end);
  std::size_t open = next_code(tokens, name_end);
  std::vector<Declared> declared;
  std::vector<Tokens> disable_calls;
  Disabled disabled{table, {}, &disable_calls};
  const bool any_disabled = says_disable(tokens);
  if (any_disabled)
    disabled.seed = render_as_written(tokens);
  std::size_t after_list = open;
  if (open < tokens.size() && tokens[open].is_symbol("(")) {
    std::size_t close = matching_paren(tokens, open);
    if (close >= tokens.size())
      return 907;
    Tokens list;
    std::vector<std::string> not_null;
    for (auto [b, e] : split_commas(tokens, open + 1, close)) {
      Tokens element;
      if (starts_constraint(tokens, b)) {
        element = copy(tokens, {b, e});
        drop_using_index(element);
        if (any_disabled &&
            take_disabled_constraints(element, nullptr, table, disabled.seed, disable_calls) &&
            next_code(element, 0) >= element.size())
          continue; // made after the table
        drop_constraint_states(element, false);
      } else {
        if (int code = column_type_error(tokens, next_code(tokens, b) + 1, e); code != 0)
          return code;
        element = column_definition(tokens, {b, e}, &declared, any_disabled ? &disabled : nullptr);
        if (says_not_null(element))
          not_null.push_back(catalog_name(tokens[next_code(tokens, b)]));
      }
      if (!list.empty())
        list.push_back(symbol(","));
      append(list, element);
    }
    if (long_columns(declared) > 1)
      return kSecondLongColumn;
    if (!not_null.empty() && find_top_level(list, 0, list.size(), "PRIMARY") < list.size())
      extra.push_back(render(note_declared_not_null(table, not_null, false)));
    tokens.erase(tokens.begin() + at(open + 1), tokens.begin() + at(close));
    tokens.insert(tokens.begin() + at(open + 1), list.begin(), list.end());
    after_list = matching_paren(tokens, open) + 1;
  }
  const std::size_t query = query_start(tokens, after_list);
  drop_storage_clauses(tokens, after_list, query);
  add_declaration(extra, table, declared, true);
  if (query < tokens.size()) {
    if (std::string take = take_query_column_types(table, tokens, query + 1); !take.empty())
      extra.push_back(std::move(take));
  }
  for (const Tokens &call : disable_calls)
    extra.push_back(render(call));
  return 0;
}

// Oracle's temporary tables empty at commit unless told otherwise.
void temporary_table(Tokens &tokens, std::size_t global)
{
  std::size_t temporary = next_code(tokens, global + 1);
  tokens[temporary].space = tokens[global].space;
  tokens.erase(tokens.begin() + at(global));
  if (find_top_level(tokens, 0, tokens.size(), "COMMIT") == tokens.size()) {
    std::size_t as = query_start(tokens, 0);
    Tokens on_commit{word("ON"), word("COMMIT"), word("DELETE"), word("ROWS")};
    tokens.insert(tokens.begin() + at(as), on_commit.begin(), on_commit.end());
  }
}

// CREATE [UNIQUE|BITMAP] INDEX name ON table (columns) clauses
void create_index(Tokens &tokens, std::size_t create)
{
  std::size_t bitmap = next_code(tokens, create + 1);
  if (bitmap < tokens.size() && tokens[bitmap].is("BITMAP"))
    tokens.erase(tokens.begin() + at(bitmap));
  std::size_t open = find_top_level(tokens, create, tokens.size(), "ON");
  while (open < tokens.size() && !tokens[open].is_symbol("("))
    ++open;
  if (open >= tokens.size())
    return;
  drop_storage_clauses(tokens, matching_paren(tokens, open) + 1, tokens.size());
}

long long clamp_to_bigint(const std::string &number, bool negative)
{
  if (number.size() > 18)
    return negative ? -9223372036854775807LL - 1 : 9223372036854775807LL;
  long long value = std::atoll(number.c_str());
  return negative ? -value : value;
}

// Oracle sequence options as PostgreSQL's. The sequence `name` keeps NOCACHE
// as its comment (PostgreSQL's cache of one is also Oracle's default of 20
// values, which are not kept ahead here); a CACHE clause of ALTER SEQUENCE
// takes it away.
void sequence_options(Tokens &tokens, std::size_t from, const std::string &name, bool altering,
                      std::vector<std::string> &extra)
{
  Tokens out;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (t.is("ORDER") || t.is("NOORDER"))
      continue;
    if (t.is("CACHE") && altering)
      extra.push_back("COMMENT ON SEQUENCE " + name + " IS NULL");
    if (t.is("NOCACHE")) { // no values kept ahead: a cache of one
      out.push_back(word("CACHE", t.space));
      out.push_back(Token{TokenKind::Number, "1", " "});
      extra.push_back("COMMENT ON SEQUENCE " + name + " IS 'NOCACHE'");
      continue;
    }
    if (t.is("NOCYCLE") || t.is("NOMAXVALUE") || t.is("NOMINVALUE")) {
      out.push_back(word("NO", t.space));
      out.push_back(word(upper(t.text).substr(2)));
      continue;
    }
    if (t.is("MAXVALUE") || t.is("MINVALUE")) {
      out.push_back(t);
      std::size_t n = next_code(tokens, i + 1);
      bool negative = n < tokens.size() && tokens[n].is_symbol("-");
      std::size_t value = negative ? next_code(tokens, n + 1) : n;
      if (value < tokens.size() && tokens[value].kind == TokenKind::Number) {
        out.push_back(Token{TokenKind::Number,
                            std::to_string(clamp_to_bigint(tokens[value].text, negative)), " "});
        i = value;
      }
      continue;
    }
    out.push_back(t);
  }
  tokens.erase(tokens.begin() + at(from), tokens.end());
  append(tokens, out);
}

// ALTER TABLE name ENABLE|DISABLE [VALIDATE|NOVALIDATE] CONSTRAINT c | PRIMARY KEY
// [CASCADE] [KEEP|DROP INDEX]: the compatibility schema drops a disabled
// constraint and adds it again when it is enabled.
int constraint_state(Tokens &tokens, const std::string &table, std::size_t action)
{
  const bool enable = tokens[action].is("ENABLE");
  bool validate = enable;
  std::size_t k = next_code(tokens, action + 1);
  if (k < tokens.size() && (tokens[k].is("VALIDATE") || tokens[k].is("NOVALIDATE"))) {
    validate = tokens[k].is("VALIDATE");
    k = next_code(tokens, k + 1);
  }
  if (k >= tokens.size())
    return 905;
  Tokens call{word("SELECT", ""),   word("oracompat.constraint_state"),
              symbol("("),          literal(table),
              symbol("::regclass"), symbol(",")};
  std::size_t name = next_code(tokens, k + 1);
  if (tokens[k].is("CONSTRAINT") && name < tokens.size() && is_name(tokens[name])) {
    call.push_back(literal(catalog_name(tokens[name])));
  } else if (tokens[k].is("PRIMARY") && name < tokens.size() && tokens[name].is("KEY")) {
    call.push_back(word("NULL", ""));
  } else {
    return 905;
  }
  const std::size_t cascade = next_code(tokens, name + 1);
  call.insert(call.end(), {symbol(","), literal(enable ? "true" : "false"), symbol(","),
                           literal(validate ? "true" : "false"), symbol(","),
                           literal(cascade < tokens.size() && tokens[cascade].is("CASCADE")
                                       ? "true"
                                       : "false"),
                           symbol(")")});
  tokens = std::move(call);
  return 0;
}

// "SELECT helper('object', ARRAY[grantees], with_grant_option)"; false when
// a grantee is no name.
bool grant_helper_call(const Tokens &tokens, std::size_t on, std::size_t to, std::size_t with,
                       const char *helper, std::vector<std::string> &extra)
{
  const std::size_t end = tokens.size();
  Tokens call{
      word("SELECT", ""), word(helper),  symbol("("), literal(name_text(tokens, on + 1, to)),
      symbol(","),        word("ARRAY"), symbol("[")};
  bool first = true;
  for (auto [b, e] : split_commas(tokens, to + 1, with)) {
    std::size_t grantee = next_code(tokens, b);
    if (grantee >= e || !is_name(tokens[grantee]))
      return false;
    if (!first)
      call.push_back(symbol(","));
    first = false;
    call.push_back(
        literal(tokens[grantee].is("PUBLIC") ? "PUBLIC" : catalog_name(tokens[grantee])));
  }
  call.insert(call.end(),
              {symbol("]::text[]"), symbol(","), word(with < end ? "true" : "false"), symbol(")")});
  extra.push_back(render(call));
  return true;
}

// GRANT privileges ON object TO grantees [WITH GRANT OPTION]. An object
// granted is reachable in its schema (PostgreSQL wants USAGE on the schema
// too), and Oracle's SELECT on a sequence lets the grantee take its next
// value (PostgreSQL wants USAGE on the sequence): statements that follow
// grant both.
void grant(const Tokens &tokens, std::size_t second, std::vector<std::string> &extra)
{
  std::size_t end = tokens.size();
  std::size_t on = find_top_level(tokens, second, end, "ON");
  std::size_t to = find_top_level(tokens, on, end, "TO");
  if (to >= end)
    return;
  bool select = false;
  for (std::size_t k = second; k < on; ++k)
    select = select || tokens[k].is("SELECT") || tokens[k].is("ALL");
  std::size_t with = find_top_level(tokens, to, end, "WITH");
  if (grant_helper_call(tokens, on, to, with, "oracompat.grant_schema_use", extra) && select)
    grant_helper_call(tokens, on, to, with, "oracompat.grant_sequence_use", extra);
}

// ALTER TABLE name MODIFY LOB (column) (parameters): LOB storage settings
// have no counterpart; the column's storage is set to what it already is,
// so that the table and the column are still checked.
int modify_lob(Tokens &tokens, std::size_t action, std::size_t lob)
{
  std::size_t open = next_code(tokens, lob + 1);
  if (open >= tokens.size() || !tokens[open].is_symbol("("))
    return 906;
  std::size_t close = matching_paren(tokens, open);
  std::size_t column = next_code(tokens, open + 1);
  if (close >= tokens.size() || column >= close || next_code(tokens, column + 1) != close)
    return 904;
  std::size_t parameters = next_code(tokens, close + 1);
  if (parameters >= tokens.size() || !tokens[parameters].is_symbol("(") ||
      matching_paren(tokens, parameters) >= tokens.size() ||
      next_code(tokens, matching_paren(tokens, parameters) + 1) < tokens.size()) {
    return 907;
  }
  Token name = tokens[column];
  name.space.assign(1, ' ');
  Tokens out = copy(tokens, {0, action});
  out.push_back(word("ALTER", tokens[action].space));
  out.push_back(word("COLUMN"));
  out.push_back(name);
  append(out, {word("SET"), word("STORAGE"), word("EXTENDED")});
  tokens = std::move(out);
  return 0;
}

// ADD CONSTRAINT ... EXCEPTIONS INTO t: the key is added by
// oracompat.add_constraint_noting_exceptions, which, when rows break it,
// writes their row ids into t, commits them and fails as Oracle does.
// `element` is the constraint without its USING INDEX clauses. False when
// the element names no exceptions table.
bool constraint_with_exceptions(Tokens &tokens, const std::string &table, Tokens element)
{
  std::size_t exceptions = find_top_level(element, 0, element.size(), "EXCEPTIONS");
  std::size_t into = next_code(element, exceptions + 1);
  if (exceptions >= element.size() || into >= element.size() || !element[into].is("INTO"))
    return false;
  std::size_t target = next_code(element, into + 1);
  std::size_t target_end = skip_name(element, target, element.size());
  const std::string exceptions_table = name_text(element, target, target_end);
  element.erase(element.begin() + at(exceptions), element.begin() + at(target_end));
  std::string name;
  std::size_t k = next_code(element, 0);
  if (k < element.size() && element[k].is("CONSTRAINT")) {
    std::size_t n = next_code(element, k + 1);
    if (n < element.size())
      name = catalog_name(element[n]);
    k = next_code(element, n + 1);
  }
  std::string kind = k < element.size() && element[k].is("FOREIGN")  ? "f"
                     : k < element.size() && element[k].is("UNIQUE") ? "u"
                                                                     : "p";
  auto column_list = [&](std::size_t from, std::size_t *after) {
    std::size_t open = next_code(element, from);
    *after = open;
    if (open >= element.size() || !element[open].is_symbol("("))
      return std::string();
    std::size_t close = matching_paren(element, open);
    *after = close + 1;
    return name_text(element, open + 1, close < element.size() ? close : element.size());
  };
  std::size_t after = k;
  std::size_t key = next_code(element, k + 1);
  if (key < element.size() && element[key].is("KEY"))
    k = key;
  const std::string columns = column_list(k + 1, &after);
  std::string parent, parent_columns;
  std::size_t references = find_top_level(element, after, element.size(), "REFERENCES");
  if (references < element.size()) {
    std::size_t parent_begin = next_code(element, references + 1);
    std::size_t parent_end = skip_name(element, parent_begin, element.size());
    parent = name_text(element, parent_begin, parent_end);
    parent_columns = column_list(parent_end, &after);
  }
  if (!element.empty())
    element.front().space.clear();
  tokens = Tokens{word("CALL", ""),           word("oracompat.add_constraint_noting_exceptions"),
                  symbol("("),               literal(table),
                  symbol(","),               literal(render(element)),
                  symbol(","),               literal(exceptions_table),
                  symbol(","),               literal(kind),
                  symbol(","),               literal(name),
                  symbol(","),               literal(columns),
                  symbol(","),               literal(parent),
                  symbol(","),               literal(parent_columns),
                  symbol(")")};
  return true;
}

// ALTER TABLE name ADD/MODIFY/DROP forms.
// DROP COLUMN c | DROP (c, ...) | SET UNUSED COLUMN c | SET UNUSED (c, ...),
// then [CASCADE CONSTRAINTS] [CHECKPOINT n]: a check that the columns'
// constraints may go (dropping those other constraints need, with CASCADE
// CONSTRAINTS) before the columns are dropped at once.
int drop_columns(Tokens &tokens, const std::string &table, std::size_t action, std::size_t from)
{
  std::size_t k = from;
  std::size_t last = from;
  std::vector<Token> columns;
  if (k < tokens.size() && tokens[k].is("COLUMN")) {
    k = next_code(tokens, k + 1);
    if (k >= tokens.size() || !is_name(tokens[k]))
      return 904;
    columns.push_back(tokens[k]);
    last = k;
  } else if (k < tokens.size() && tokens[k].is_symbol("(")) {
    last = matching_paren(tokens, k);
    if (last >= tokens.size())
      return 907;
    for (auto [b, e] : split_commas(tokens, k + 1, last)) {
      std::size_t name = next_code(tokens, b);
      if (name >= e || !is_name(tokens[name]) || next_code(tokens, name + 1) < e)
        return 904;
      columns.push_back(tokens[name]);
    }
  } else {
    return 905;
  }
  const std::size_t cascade = next_code(tokens, last + 1);
  const std::size_t constraints = next_code(tokens, cascade + 1);
  const bool cascading =
      cascade < tokens.size() && tokens[cascade].is("CASCADE") && constraints < tokens.size() &&
      (tokens[constraints].is("CONSTRAINTS") || tokens[constraints].is("CONSTRAINT"));
  Tokens out{word("SELECT", tokens[next_code(tokens, 0)].space),
             word("oracompat.drop_column_constraints"), symbol("("), literal(table), symbol(","),
             symbol("ARRAY[", " ")};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0)
      out.push_back(symbol(","));
    out.push_back(literal(catalog_name(columns[i])));
  }
  append(out, {symbol("]::text[]"), symbol(","), literal(cascading ? "true" : "false"), symbol(")"),
               symbol(";")});
  Tokens alter = copy(tokens, {0, action});
  alter.front().space.assign(1, ' ');
  append(out, alter);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0)
      out.push_back(symbol(","));
    out.push_back(word("DROP", i == 0 ? tokens[action].space : " "));
    out.push_back(word("COLUMN"));
    columns[i].space.assign(1, ' ');
    out.push_back(columns[i]);
  }
  tokens = std::move(out);
  return 0;
}

// DROP UNIQUE (columns) [CASCADE] [KEEP | DROP INDEX]: the key is found by
// its columns, whatever its name.
int drop_unique(Tokens &tokens, const std::string &table, std::size_t unique)
{
  std::size_t open = next_code(tokens, unique + 1);
  if (open >= tokens.size() || !tokens[open].is_symbol("("))
    return 906;
  std::size_t close = matching_paren(tokens, open);
  if (close >= tokens.size())
    return 907;
  Tokens call{word("SELECT", ""), word("oracompat.drop_unique_key"), symbol("("), literal(table),
              symbol(","), symbol("ARRAY[", " ")};
  bool first = true;
  for (auto [b, e] : split_commas(tokens, open + 1, close)) {
    std::size_t name = next_code(tokens, b);
    if (name >= e || !is_name(tokens[name]) || next_code(tokens, name + 1) < e)
      return 904;
    if (!first)
      call.push_back(symbol(","));
    first = false;
    call.push_back(literal(catalog_name(tokens[name])));
  }
  std::size_t cascade = next_code(tokens, close + 1);
  call.insert(call.end(), {symbol("]::text[]"), symbol(","),
                           literal(cascade < tokens.size() && tokens[cascade].is("CASCADE")
                                       ? "true"
                                       : "false"),
                           symbol(")")});
  tokens = std::move(call);
  return 0;
}

int alter_table(Tokens &tokens, std::size_t table_word, std::vector<std::string> &extra)
{
  std::size_t name_begin = next_code(tokens, table_word + 1);
  std::size_t name_end = skip_name(tokens, name_begin, tokens.size());
  std::string table = name_text(tokens, name_begin, name_end);
  std::size_t action = next_code(tokens, name_end);
  if (action >= tokens.size())
    return 900;
  const Token &a = tokens[action];
  std::size_t open = next_code(tokens, action + 1);
  bool list = open < tokens.size() && tokens[open].is_symbol("(");
  std::size_t close = list ? matching_paren(tokens, open) : tokens.size();
  if (list && close >= tokens.size())
    return 907;
  Range items = list ? Range{open + 1, close} : Range{action + 1, tokens.size()};
  Tokens out = copy(tokens, {0, action});
  std::vector<Declared> declared;

  if (a.is("ADD")) {
    if (!list && starts_constraint(tokens, action + 1)) {
      Tokens element = copy(tokens, {action + 1, tokens.size()});
      drop_using_index(element);
      if (says_disable(element)) {
        std::vector<Tokens> calls;
        take_disabled_constraints(element, nullptr, table, render_as_written(tokens), calls);
        if (!calls.empty() && next_code(element, 0) >= element.size()) {
          tokens = std::move(calls.front());
          return 0;
        }
      }
      drop_constraint_states(element, true);
      if (constraint_with_exceptions(tokens, table, element))
        return 0;
      tokens.erase(tokens.begin() + at(action + 1), tokens.end());
      append(tokens, element);
      if (find_top_level(element, 0, element.size(), "PRIMARY") < element.size()) {
        // The columns NOT NULL before the key were declared so.
        Tokens note = note_declared_not_null(table, {}, true);
        note.push_back(symbol(";"));
        tokens[next_code(tokens, 0)].space.assign(1, ' ');
        tokens.insert(tokens.begin(), note.begin(), note.end());
      }
      return 0;
    }
    bool first = true;
    for (auto [b, e] : split_commas(tokens, items.first, items.second)) {
      if (!first)
        out.push_back(symbol(","));
      out.push_back(word("ADD", first ? a.space : " "));
      first = false;
      if (starts_constraint(tokens, b)) {
        Tokens element = copy(tokens, {b, e});
        drop_using_index(element);
        drop_constraint_states(element, true);
        if (!element.empty())
          element.front().space.assign(1, ' ');
        append(out, element);
      } else {
        if (int code = column_type_error(tokens, next_code(tokens, b) + 1, e); code != 0)
          return code;
        out.push_back(word("COLUMN"));
        Tokens column = column_definition(tokens, {b, e}, &declared);
        if (!column.empty())
          column.front().space.assign(1, ' ');
        append(out, column);
      }
    }
    add_declaration(extra, table, declared, true);
  } else if (a.is("MODIFY") && open < tokens.size() && tokens[open].is("LOB")) {
    return modify_lob(tokens, action, open);
  } else if (a.is("MODIFY")) {
    bool first = true;
    for (auto [b, e] : split_commas(tokens, items.first, items.second)) {
      std::size_t column = next_code(tokens, b);
      if (column >= e)
        return 904;
      Token name = tokens[column];
      name.space.assign(1, ' ');
      auto alter = [&](Tokens change) {
        if (!first)
          out.push_back(symbol(","));
        out.push_back(word("ALTER", first ? a.space : " "));
        first = false;
        out.push_back(word("COLUMN"));
        out.push_back(name);
        append(out, change);
      };
      if (int code = column_type_error(tokens, column + 1, e); code != 0)
        return code;
      std::size_t k = next_code(tokens, column + 1);
      ColumnType type = read_column_type(tokens, column + 1, e);
      if (type.recognised) {
        alter(changed_column_type(name, type.postgres));
        declared.push_back({catalog_name(tokens[column]), type.oracle});
        k = next_code(tokens, type.end);
      }
      while (k < e) {
        if (tokens[k].is("DEFAULT")) {
          // The value is at least one token: DEFAULT NULL sets NULL.
          std::size_t value_end = next_code(tokens, k + 1) + 1;
          while (value_end < e && !tokens[value_end].is("NOT") && !tokens[value_end].is("NULL"))
            ++value_end;
          Tokens change{word("SET"), word("DEFAULT")};
          append(change, copy(tokens, {k + 1, value_end}));
          alter(change);
          k = next_code(tokens, value_end);
        } else if (tokens[k].is("NOT")) {
          alter({word("SET"), word("NOT"), word("NULL")});
          k = next_code(tokens, next_code(tokens, k + 1) + 1);
        } else if (tokens[k].is("NULL")) {
          alter({word("DROP"), word("NOT"), word("NULL")});
          k = next_code(tokens, k + 1);
        } else if (tokens[k].is("CONSTRAINT")) { // a NOT NULL's name is not kept
          k = next_code(tokens, next_code(tokens, k + 1) + 1);
        } else if (is_constraint_state(tokens[k])) {
          k = next_code(tokens, k + 1);
        } else {
          return 900;
        }
      }
    }
    add_declaration(extra, table, declared, false);
  } else if (a.is("DROP") && open < tokens.size() &&
             (list || tokens[open].is("COLUMN"))) {
    return drop_columns(tokens, table, action, open);
  } else if (a.is("DROP") && open < tokens.size() && tokens[open].is("PRIMARY")) {
    std::size_t cascade = next_code(tokens, next_code(tokens, open + 1) + 1);
    Tokens call{word("SELECT", ""), word("oracompat.drop_primary_key"), symbol("("),
                literal(table)};
    if (cascade < tokens.size() && tokens[cascade].is("CASCADE"))
      append(call, {symbol(","), literal("true")});
    call.push_back(symbol(")"));
    tokens = std::move(call);
    return 0;
  } else if (a.is("DROP") && open < tokens.size() && tokens[open].is("CONSTRAINT")) {
    // DROP CONSTRAINT c [CASCADE]: a disabled constraint is only kept aside.
    const std::size_t name = next_code(tokens, open + 1);
    if (name >= tokens.size() || !is_name(tokens[name]))
      return 904;
    const std::size_t cascade = next_code(tokens, name + 1);
    tokens = Tokens{word("SELECT", ""), word("oracompat.drop_constraint"), symbol("("),
                    literal(table), symbol("::regclass"), symbol(","),
                    literal(catalog_name(tokens[name])), symbol(","),
                    literal(cascade < tokens.size() && tokens[cascade].is("CASCADE") ? "true"
                                                                                   : "false"),
                    symbol(")")};
    return 0;
  } else if (a.is("SET") && open < tokens.size() && tokens[open].is("UNUSED")) {
    return drop_columns(tokens, table, action, next_code(tokens, open + 1));
  } else if (a.is("DROP") && open < tokens.size() && tokens[open].is("UNIQUE")) {
    return drop_unique(tokens, table, open);
  } else if (a.is("DROP") && open < tokens.size() && tokens[open].is("UNUSED")) {
    // DROP UNUSED COLUMNS: SET UNUSED has dropped them; the table must exist.
    tokens = Tokens{word("SELECT", ""), literal(table), symbol("::regclass")};
    return 0;
  } else if (a.is("DISABLE") || a.is("ENABLE")) {
    return constraint_state(tokens, table, action);
  } else {
    return 0;
  }
  tokens = std::move(out);
  return 0;
}

// ANALYZE TABLE|INDEX name COMPUTE|ESTIMATE|DELETE STATISTICS ...
int analyze(Tokens &tokens, std::size_t analyze_word)
{
  std::size_t kind = next_code(tokens, analyze_word + 1);
  if (kind >= tokens.size())
    return 900;
  std::size_t name_begin = next_code(tokens, kind + 1);
  std::size_t name_end = skip_name(tokens, name_begin, tokens.size());
  if (name_begin >= name_end)
    return 903;
  std::size_t mode = next_code(tokens, name_end);
  std::size_t statistics = next_code(tokens, mode + 1);
  if (mode >= tokens.size() ||
      !(tokens[mode].is("COMPUTE") || tokens[mode].is("ESTIMATE") || tokens[mode].is("DELETE")) ||
      statistics >= tokens.size() || !tokens[statistics].is("STATISTICS")) {
    return 905;
  }
  Tokens name = copy(tokens, {name_begin, name_end});
  if (!tokens[kind].is("TABLE") && !tokens[kind].is("INDEX"))
    return 900;
  // The helpers check the user's rights, where PostgreSQL's ANALYZE would
  // skip another's table with a warning.
  tokens = Tokens{word("SELECT", tokens[analyze_word].space),
                  word(tokens[kind].is("TABLE") ? "oracompat.analyze_table"
                                                : "oracompat.analyze_index"),
                  symbol("("), literal(name_text(name, 0, name.size())), symbol(")")};
  return 0;
}

// DROP TABLE or VIEW: the relation's trigger functions go first, with its
// triggers.
void drop_trigger_functions_first(Tokens &tokens, std::size_t first, std::size_t second)
{
  const std::string relation = dotted_name_after(tokens, second);
  Tokens before{word("CALL", tokens[first].space),
                word("oracompat.drop_trigger_functions"),
                symbol("("),
                literal(relation),
                symbol(")"),
                symbol(";")};
  tokens[first].space.assign(1, ' ');
  tokens.insert(tokens.begin() + at(first), before.begin(), before.end());
}

} // namespace

int rewrite_ddl(Tokens &tokens, std::vector<std::string> &extra)
{
  std::size_t first = next_code(tokens, 0);
  std::size_t second = next_code(tokens, first + 1);
  if (second >= tokens.size())
    return 0;
  const Token &verb = tokens[first];
  if (int synonym = rewrite_synonym_ddl(tokens); synonym >= 0)
    return synonym;
  if (int type = rewrite_type_ddl(tokens); type >= 0)
    return type;

  if (verb.is("CREATE")) {
    std::size_t object = second;
    if (tokens[object].is("OR"))
      object = next_code(tokens, next_code(tokens, object + 1) + 1);
    if (object >= tokens.size())
      return kInvalidCreate;
    if (tokens[object].is("GLOBAL")) {
      std::size_t temporary = next_code(tokens, object + 1);
      std::size_t table = next_code(tokens, temporary + 1);
      if (table >= tokens.size() || !tokens[temporary].is("TEMPORARY") ||
          !tokens[table].is("TABLE")) {
        return kInvalidCreate;
      }
      temporary_table(tokens, object);
      object = table - 1; // GLOBAL went
    }
    if (tokens[object].is("TABLE"))
      return create_table(tokens, object, extra);
    if (tokens[object].is("UNIQUE") || tokens[object].is("BITMAP") || tokens[object].is("INDEX")) {
      if (find_top_level(tokens, object, tokens.size(), "INDEXTYPE") < tokens.size()) {
        return rewrite_domain_index(tokens);
      }
      create_index(tokens, first);
      return 0;
    }
    if (tokens[object].is("SEQUENCE")) {
      const std::size_t options = skip_name(tokens, object + 1, tokens.size());
      if (int code = sequence_clause_error(tokens, options, false); code != 0)
        return code;
      if (int code = sequence_cycle_error(tokens, options); code != 0)
        return code;
      sequence_options(tokens, options, name_text(tokens, next_code(tokens, object + 1), options),
                       false, extra);
    }
    return 0;
  }
  if (verb.is("ALTER")) {
    if (tokens[second].is("TABLE")) {
      const std::string changed = table_with_changed_columns(tokens, second);
      const int code = alter_table(tokens, second, extra);
      set_aside_dependent_views_first(tokens, code == 0 ? changed : std::string());
      return code;
    }
    if (tokens[second].is("VIEW"))
      return compile_view(tokens, second);
    if (tokens[second].is("SEQUENCE")) {
      const std::size_t options = skip_name(tokens, second + 1, tokens.size());
      if (int code = sequence_clause_error(tokens, options, true); code != 0)
        return code;
      sequence_options(tokens, options, name_text(tokens, next_code(tokens, second + 1), options),
                       true, extra);
    }
    if (tokens[second].is("INDEX")) {
      // ALTER INDEX name REBUILD [clauses]: the index is built again.
      std::size_t name_end = skip_name(tokens, second + 1, tokens.size());
      std::size_t rebuild = next_code(tokens, name_end);
      if (rebuild < tokens.size() && tokens[rebuild].is("REBUILD")) {
        Tokens out{word("REINDEX", verb.space), word("INDEX")};
        append(out, copy(tokens, {second + 1, name_end}));
        tokens = std::move(out);
      }
    }
    if (tokens[second].is("SESSION")) {
      // ALTER SESSION SET name = value: a setting of the session that has no
      // counterpart is kept as a custom setting.
      std::size_t set = next_code(tokens, second + 1);
      std::size_t name = next_code(tokens, set + 1);
      std::size_t equals = next_code(tokens, name + 1);
      std::size_t value = next_code(tokens, equals + 1);
      if (value >= tokens.size() || !tokens[set].is("SET") || !tokens[equals].is_symbol("="))
        return 922;
      if (tokens[name].is("TIME_ZONE")) {
        tokens = session_time_zone(tokens[first].space, tokens[value]);
        return 0;
      }
      std::string setting = tokens[name].is("NLS_DATE_FORMAT")
                                ? "orafce.nls_date_format"
                                : "vlm_session." + lower(tokens[name].text);
      std::string text = tokens[value].kind == TokenKind::String
                             ? tokens[value].text
                             : quote_literal(tokens[value].text);
      tokens = Tokens{word("SET", tokens[first].space), word(setting), symbol("=", " "),
                      Token{TokenKind::String, text, " "}};
    }
    return 0;
  }
  if (verb.is("DROP") && tokens[second].is("TABLE")) {
    for (std::size_t i = second; i < tokens.size(); ++i) {
      std::size_t n = next_code(tokens, i + 1);
      if (tokens[i].is("CASCADE") && n < tokens.size() && tokens[n].is("CONSTRAINTS")) {
        tokens.erase(tokens.begin() + at(n));
      } else if (tokens[i].is("PURGE")) {
        tokens.erase(tokens.begin() + at(i));
      }
    }
    const std::string dropped = relation_named_after(tokens, second);
    drop_trigger_functions_first(tokens, first, second);
    set_aside_dependent_views_first(tokens, dropped);
    return 0;
  }
  if (verb.is("DROP") && tokens[second].is("VIEW")) {
    const std::string dropped = relation_named_after(tokens, second);
    drop_trigger_functions_first(tokens, first, second);
    set_aside_dependent_views_first(tokens, dropped);
    return 0;
  }
  if (verb.is("TRUNCATE")) {
    std::size_t end = tokens.size();
    std::size_t storage = find_top_level(tokens, second, end, "STORAGE");
    std::size_t how = prev_code(tokens, storage);
    if (storage < end && (tokens[how].is("REUSE") || tokens[how].is("DROP"))) {
      tokens.erase(tokens.begin() + at(how), tokens.begin() + at(storage + 1));
    }
    // TRUNCATE TABLE name: oracompat.truncate_table, which on the session
    // of autonomous transactions never waits (its caller waits for it).
    const std::size_t name_begin = next_code(tokens, second + 1);
    const std::size_t name_end = skip_name(tokens, name_begin, tokens.size());
    if (tokens[second].is("TABLE") && name_begin < name_end &&
        next_code(tokens, name_end) >= tokens.size()) {
      const std::string table = name_text(tokens, name_begin, name_end);
      tokens = Tokens{word("SELECT", tokens[first].space), word("oracompat.truncate_table"),
                      symbol("("), literal(table), symbol(")")};
    }
    return 0;
  }
  if (verb.is("ANALYZE"))
    return analyze(tokens, first);
  if (verb.is("SET") && tokens[second].is("CONSTRAINT")) // Oracle's singular form
    tokens[second].text = "CONSTRAINTS";
  if (verb.is("COMMENT")) {
    rewrite_table_comment(tokens);
    return 0;
  }
  if (verb.is("GRANT"))
    grant(tokens, second, extra);
  if (verb.is("GRANT") || verb.is("REVOKE"))
    return check_object_grant(tokens);
  if (verb.is("LOCK")) {
    // SHARE UPDATE is Oracle's other name for ROW SHARE.
    for (std::size_t i = second; i + 1 < tokens.size(); ++i) {
      std::size_t n = next_code(tokens, i + 1);
      if (tokens[i].is("SHARE") && n < tokens.size() && tokens[n].is("UPDATE")) {
        tokens[i].text = "ROW";
        tokens[n].text = "SHARE";
      }
    }
    return 0;
  }
  if (verb.is("RENAME")) {
    std::size_t to = find_top_level(tokens, second, tokens.size(), "TO");
    if (to >= tokens.size())
      return 905;
    const std::string renamed = relation_named_after(tokens, first);
    Tokens out{word("ALTER", verb.space), word("TABLE")};
    append(out, copy(tokens, {second, to}));
    out.push_back(word("RENAME"));
    append(out, copy(tokens, {to, tokens.size()}));
    tokens = std::move(out);
    set_aside_dependent_views_first(tokens, renamed);
    return 0;
  }
  return 0;
}

} // namespace vlmoci::sql
