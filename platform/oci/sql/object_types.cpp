// User-defined SQL types: CREATE TYPE ... AS OBJECT as a composite type
// with its constructor, AS TABLE OF and AS VARRAY(n) OF as a domain over an
// array with its constructor, DROP TYPE through oracompat.drop_sql_type;
// "alias.column.attribute" and CAST(MULTISET(query) AS t) in queries.
#include <set>

#include "sql/column_types.h"
#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

constexpr int kMissingKeyword = 905;
constexpr int kInvalidDatatype = 902;
constexpr int kMissingParenthesis = 907;

// The PostgreSQL type of an attribute or element type over [b, e): an
// Oracle built-in type, or the name of another SQL type; empty when it is
// neither.
std::string attribute_type(const Tokens &tokens, std::size_t b, std::size_t e)
{
  b = next_code(tokens, b);
  if (b >= e)
    return {};
  if (column_type_error(tokens, b, e) != 0)
    return {};
  ColumnType type = read_column_type(tokens, b, e);
  if (type.recognised)
    return next_code(tokens, type.end) >= e ? type.postgres : std::string();
  if (!is_name(tokens[b]) || next_code(tokens, b + 1) < e)
    return {};
  return sql_name(tokens[b]);
}

// The constructor of a type over its PostgreSQL name, with parameters
// `parameters` and body `body` (a query of $1 ...).
std::string constructor(const std::string &name, const std::string &parameters,
                        const std::string &body)
{
  return "CREATE FUNCTION " + name + "(" + parameters + ") RETURNS " + name +
         " LANGUAGE sql IMMUTABLE AS " + quote_literal(body);
}

// CREATE [OR REPLACE] TYPE name {AS | IS} {OBJECT (attributes) | TABLE OF
// type | {VARRAY | VARYING ARRAY} (n) OF type}; `object` is the index of TYPE.
int create_type(Tokens &tokens, std::size_t object, bool replaces)
{
  const std::size_t name = next_code(tokens, object + 1);
  std::size_t as = next_code(tokens, name + 1);
  if (name >= tokens.size() || !is_name(tokens[name]))
    return kInvalidDatatype;
  if (as >= tokens.size() || !(tokens[as].is("AS") || tokens[as].is("IS")))
    return kMissingKeyword;
  const std::string type = sql_name(tokens[name]);
  const std::string oracle = catalog_name(tokens[name]);
  std::size_t kind = next_code(tokens, as + 1);
  if (kind >= tokens.size())
    return kMissingKeyword;
  std::vector<std::string> statements;
  if (replaces)
    statements.push_back("CALL oracompat.drop_sql_type(" + quote_literal(oracle) +
                         ", false, false)");
  if (tokens[kind].is("OBJECT")) {
    const std::size_t open = next_code(tokens, kind + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      return kMissingParenthesis;
    const std::size_t close = matching_paren(tokens, open);
    if (close >= tokens.size() || next_code(tokens, close + 1) < tokens.size())
      return kMissingParenthesis;
    std::string attributes, parameters, row;
    int n = 0;
    for (auto [b, e] : split_commas(tokens, open + 1, close)) {
      const std::size_t attribute = next_code(tokens, b);
      if (attribute >= e || !is_name(tokens[attribute]))
        return 904;
      const std::string postgres = attribute_type(tokens, attribute + 1, e);
      if (postgres.empty())
        return kInvalidDatatype;
      const std::string separator = n == 0 ? "" : ", ";
      attributes += separator + sql_name(tokens[attribute]) + " " + postgres;
      parameters += separator + postgres;
      row += separator + "$" + std::to_string(++n);
    }
    if (n == 0)
      return 904;
    statements.push_back("CREATE TYPE " + type + " AS (" + attributes + ")");
    statements.push_back(
        constructor(type, parameters, "SELECT ROW(" + row + ")::" + type));
    statements.push_back("COMMENT ON TYPE " + type + " IS 'OBJECT'");
  } else {
    std::string limit;
    std::size_t of = next_code(tokens, kind + 1);
    if (tokens[kind].is("VARRAY") || tokens[kind].is("VARYING")) {
      std::size_t open = of;
      if (tokens[kind].is("VARYING")) {
        if (open >= tokens.size() || !tokens[open].is("ARRAY"))
          return kMissingKeyword;
        open = next_code(tokens, open + 1);
      }
      if (open >= tokens.size() || !tokens[open].is_symbol("("))
        return kMissingParenthesis;
      const std::size_t size = next_code(tokens, open + 1);
      const std::size_t close = next_code(tokens, size + 1);
      if (close >= tokens.size() || tokens[size].kind != TokenKind::Number ||
          !tokens[close].is_symbol(")") ||
          tokens[size].text.find_first_not_of("0123456789") != std::string::npos ||
          tokens[size].text.size() > 9)
        return kMissingParenthesis;
      limit = std::to_string(std::stol(tokens[size].text));
      of = next_code(tokens, close + 1);
    } else if (!tokens[kind].is("TABLE")) {
      return kMissingKeyword;
    }
    if (of >= tokens.size() || !tokens[of].is("OF"))
      return kMissingKeyword;
    const std::string element = attribute_type(tokens, of + 1, tokens.size());
    if (element.empty())
      return kInvalidDatatype;
    std::string domain = "CREATE DOMAIN " + type + " AS " + element + "[]";
    if (!limit.empty())
      domain += " CHECK (oracompat.varray_within(VALUE, " + limit + "))";
    statements.push_back(domain);
    statements.push_back(constructor(type, "VARIADIC " + element + "[]", "SELECT $1::" + type));
    statements.push_back(constructor(type, "", "SELECT '{}'::" + type));
    statements.push_back("COMMENT ON DOMAIN " + type + " IS " +
                         quote_literal(limit.empty() ? "TABLE" : "VARYING ARRAY " + limit));
  }
  std::string text;
  for (const std::string &s : statements)
    text += (text.empty() ? "" : ";\n") + s;
  Token out{TokenKind::Symbol, text, tokens[next_code(tokens, 0)].space};
  tokens.assign(1, out);
  return 0;
}

// "NESTED TABLE column STORE AS name" of CREATE TABLE: a nested table
// column is an array column, stored with its row.
void drop_nested_table_clauses(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is("NESTED") || tokens[i].kind != TokenKind::Word)
      continue;
    std::size_t table = next_code(tokens, i + 1);
    std::size_t column = next_code(tokens, table + 1);
    std::size_t store = next_code(tokens, column + 1);
    std::size_t as = next_code(tokens, store + 1);
    std::size_t name = next_code(tokens, as + 1);
    if (name >= tokens.size() || !tokens[table].is("TABLE") || !is_name(tokens[column]) ||
        !tokens[store].is("STORE") || !tokens[as].is("AS") || !is_name(tokens[name]))
      continue;
    tokens.erase(tokens.begin() + at(i), tokens.begin() + at(name + 1));
    --i;
  }
}

} // namespace

int rewrite_type_ddl(Tokens &tokens)
{
  std::size_t first = next_code(tokens, 0);
  std::size_t second = next_code(tokens, first + 1);
  if (second >= tokens.size())
    return -1;
  if (tokens[first].is("CREATE")) {
    drop_nested_table_clauses(tokens);
  }
  if (tokens[first].is("DROP") && tokens[second].is("TYPE")) {
    std::size_t name = next_code(tokens, second + 1);
    if (name >= tokens.size() || !is_name(tokens[name]) || tokens[name].is("BODY"))
      return -1;
    std::size_t force = next_code(tokens, name + 1);
    if (force < tokens.size() && (!tokens[force].is("FORCE") || next_code(tokens, force + 1) < tokens.size()))
      return 933;
    tokens.assign(1, Token{TokenKind::Symbol,
                           "CALL oracompat.drop_sql_type(" +
                               quote_literal(catalog_name(tokens[name])) + ", " +
                               (force < tokens.size() ? "true" : "false") + ", true)",
                           tokens[first].space});
    return 0;
  }
  if (!tokens[first].is("CREATE"))
    return -1;
  std::size_t object = second;
  const bool replaces = tokens[object].is("OR");
  if (replaces)
    object = next_code(tokens, next_code(tokens, object + 1) + 1);
  if (object >= tokens.size() || !tokens[object].is("TYPE"))
    return -1;
  const std::size_t name = next_code(tokens, object + 1);
  if (name < tokens.size() && tokens[name].is("BODY"))
    return -1;
  return create_type(tokens, object, replaces);
}

namespace
{

// Words after which a name starts an expression or a table, not an alias.
bool precedes_expression(const Token &t)
{
  static const std::set<std::string> words = {
      "ALL",    "AND",   "ANY",       "AS",     "BETWEEN", "BY",        "CASE",      "CONNECT",
      "DELETE", "DISTINCT", "ELSE",   "END",    "ESCAPE",  "EXISTS",    "FROM",      "GROUP",
      "HAVING", "IN",    "INTERSECT", "INTO",   "IS",      "JOIN",      "LIKE",      "MINUS",
      "NOT",    "ON",    "OR",        "ORDER",  "PRIOR",   "RETURN",    "RETURNING", "SELECT",
      "SET",    "SOME",  "START",     "TABLE",  "THEN",    "UNION",     "UNIQUE",    "UPDATE",
      "USING",  "VALUES", "WHEN",     "WHERE",  "WITH",    "MERGE",     "CROSS",     "OUTER"};
  return t.kind == TokenKind::Word && words.count(upper(t.text)) != 0;
}

// COLUMN_VALUE, the element of "TABLE(collection)" of scalars (an unnest
// by now), as PostgreSQL names it: by the alias of the unnest, else
// "unnest"; "alias.COLUMN_VALUE" as "alias.alias".
void name_column_values(Tokens &tokens)
{
  Token element = word("unnest");
  bool found = false;
  for (std::size_t i = 0; i < tokens.size() && !found; ++i) {
    std::size_t before = prev_code(tokens, i);
    std::size_t open = next_code(tokens, i + 1);
    if (!tokens[i].is("UNNEST") || before >= tokens.size() || open >= tokens.size() ||
        !tokens[open].is_symbol("(") ||
        !(tokens[before].is_symbol(",") || tokens[before].is("FROM") || tokens[before].is("JOIN")))
      continue;
    found = true;
    std::size_t alias = next_code(tokens, matching_paren(tokens, open) + 1);
    if (alias < tokens.size() && is_name(tokens[alias]) && !precedes_expression(tokens[alias]) &&
        !tokens[alias].is("CONNECT") && !tokens[alias].is("LEFT") && !tokens[alias].is("INNER") &&
        !tokens[alias].is("FULL") && !tokens[alias].is("RIGHT") && !tokens[alias].is("NATURAL"))
      element = tokens[alias];
  }
  if (!found)
    return;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !tokens[i].is("COLUMN_VALUE"))
      continue;
    std::size_t dot = prev_code(tokens, i);
    std::size_t owner = prev_code(tokens, dot);
    const std::string space = tokens[i].space;
    if (owner < tokens.size() && tokens[dot].is_symbol(".") && is_name(tokens[owner]))
      tokens[i] = tokens[owner];
    else
      tokens[i] = element;
    tokens[i].space = space;
  }
}

} // namespace

void rewrite_object_attributes(Tokens &tokens)
{
  name_column_values(tokens);
  const std::size_t verb = next_code(tokens, 0);
  const bool updates = verb < tokens.size() && tokens[verb].is("UPDATE");
  // Names that follow a table name or a ")" as its alias: over-inclusive,
  // as a chain of three names that starts with a keyword means nothing.
  std::set<std::string> aliases;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (!is_name(tokens[i]))
      continue;
    std::size_t p = prev_code(tokens, i);
    if (p < tokens.size() && !precedes_expression(tokens[p]) && !precedes_expression(tokens[i]) &&
        (is_name(tokens[p]) || tokens[p].is_symbol(")")))
      aliases.insert(catalog_name(tokens[i]));
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // CAST(MULTISET(query) AS t): the query's rows as an array.
    if (tokens[i].is("MULTISET") && tokens[i].kind == TokenKind::Word) {
      std::size_t open = next_code(tokens, i + 1);
      std::size_t before = prev_code(tokens, i);
      std::size_t cast = prev_code(tokens, before);
      if (open < tokens.size() && tokens[open].is_symbol("(") && cast < tokens.size() &&
          tokens[before].is_symbol("(") && tokens[cast].is("CAST"))
        tokens[i] = Token{TokenKind::Symbol, "ARRAY", tokens[i].space};
      continue;
    }
    if (!is_name(tokens[i]) || !aliases.count(catalog_name(tokens[i])))
      continue;
    std::size_t p = prev_code(tokens, i);
    if (p < tokens.size() && tokens[p].is_symbol("."))
      continue;
    // alias . column . attribute [. attribute ...]
    std::vector<std::size_t> parts{i};
    while (true) {
      std::size_t dot = next_code(tokens, parts.back() + 1);
      std::size_t part = next_code(tokens, dot + 1);
      if (part >= tokens.size() || !tokens[dot].is_symbol(".") || !is_name(tokens[part]))
        break;
      parts.push_back(part);
    }
    if (parts.size() < 3)
      continue;
    std::size_t before = prev_code(tokens, i);
    std::size_t after = next_code(tokens, parts.back() + 1);
    if (updates && before < tokens.size() && after < tokens.size() &&
        (tokens[before].is("SET") || tokens[before].is_symbol(",")) &&
        tokens[after].is_symbol("=")) {
      // "SET alias.column.attribute =": PostgreSQL names the column alone.
      std::string space = tokens[i].space;
      tokens.erase(tokens.begin() + at(i), tokens.begin() + at(parts[1]));
      tokens[i].space = space;
      continue;
    }
    std::size_t opened = 0;
    for (std::size_t level = parts.size() - 1; level >= 2; --level) {
      tokens.insert(tokens.begin() + at(parts[level - 1] + 1), symbol(")"));
      for (std::size_t k = level; k < parts.size(); ++k)
        ++parts[k];
      ++opened;
    }
    std::string space = tokens[i].space;
    tokens[i].space.clear();
    tokens.insert(tokens.begin() + at(i), opened, symbol("("));
    tokens[i].space = space;
    i = parts.back() + opened;
  }
}

} // namespace vlmoci::sql
