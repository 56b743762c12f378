// Routines named without "()". A query of DUAL alone has no columns but
// DUAL's: a name in it that is no keyword is a function or package
// constant. In any statement, "pkg.f" whose pkg names no table, alias or
// column of it is a package function.
#include <algorithm>
#include <string>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

constexpr const char *kNotRoutines[] = {"NULL",
                                        "TRUE",
                                        "FALSE",
                                        "SYSDATE",
                                        "SYSTIMESTAMP",
                                        "USER",
                                        "LEVEL",
                                        "ROWNUM",
                                        "ROWID",
                                        "DUMMY",
                                        "CURRENT_DATE",
                                        "CURRENT_TIMESTAMP",
                                        "LOCALTIMESTAMP",
                                        "SESSIONTIMEZONE",
                                        "DBTIMEZONE",
                                        "DATE",
                                        "TIMESTAMP",
                                        "INTERVAL",
                                        "CASE",
                                        "WHEN",
                                        "THEN",
                                        "ELSE",
                                        "END",
                                        "AND",
                                        "OR",
                                        "NOT",
                                        "IS",
                                        "IN",
                                        "LIKE",
                                        "BETWEEN",
                                        "ESCAPE",
                                        "DISTINCT",
                                        "ALL",
                                        "UNIQUE",
                                        "AS",
                                        "FROM",
                                        "WHERE",
                                        "SELECT",
                                        "EXISTS",
                                        "ANY",
                                        "SOME",
                                        "PRIOR",
                                        "ORDER",
                                        "BY",
                                        "GROUP",
                                        "HAVING",
                                        "ASC",
                                        "DESC",
                                        "NULLS",
                                        "FIRST",
                                        "LAST",
                                        "FOR",
                                        "UPDATE",
                                        "OF",
                                        "NOWAIT",
                                        "WAIT",
                                        "DBMS_LOCK",
                                        "DBMS_PIPE",
                                        "DUAL"};

bool keyword(const Token &t)
{
  if (t.kind != TokenKind::Word)
    return false;
  return std::any_of(std::begin(kNotRoutines), std::end(kNotRoutines),
                     [&](const char *w) { return t.is(w); });
}

// Whether an operand may start after the token: not after a value, where a
// name is a column alias.
bool starts_operand(const Token &before)
{
  if (before.kind == TokenKind::Symbol)
    return !before.is_symbol(")");
  if (before.kind != TokenKind::Word)
    return false;
  for (const char *w : {"SELECT", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "CASE", "IN", "LIKE",
                        "BETWEEN", "WHERE", "DISTINCT", "ALL", "ESCAPE"}) {
    if (before.is(w))
      return true;
  }
  return false;
}

} // namespace

void call_parameterless_routines(Tokens &tokens)
{
  std::size_t select = next_code(tokens, 0);
  if (select >= tokens.size() || !tokens[select].is("SELECT"))
    return;
  std::size_t from = tokens.size();
  for (std::size_t i = select; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (t.is("INTO") || (t.is_symbol("(") && next_code(tokens, i + 1) < tokens.size() &&
                         (tokens[next_code(tokens, i + 1)].is("SELECT") ||
                          tokens[next_code(tokens, i + 1)].is("WITH")))) {
      return; // PL/SQL targets or a subquery: names may be anything
    }
    if (t.is("FROM")) {
      if (from < tokens.size())
        return;
      from = i;
    }
  }
  std::size_t dual = next_code(tokens, from + 1);
  if (dual >= tokens.size() || !tokens[dual].is("DUAL"))
    return;
  std::size_t after = next_code(tokens, dual + 1);
  if (after < tokens.size() && !tokens[after].is("WHERE") && !tokens[after].is("ORDER"))
    return;
  for (std::size_t i = tokens.size(); i-- > select + 1;) {
    if (i >= from && i <= dual)
      continue;
    if (!is_name(tokens[i]) || keyword(tokens[i]))
      continue;
    std::size_t before = prev_code(tokens, i);
    if (before < tokens.size() && tokens[before].is_symbol("."))
      continue; // a later part of a name: its first part decides
    // The name's last part and what follows it.
    std::size_t last = i;
    while (true) {
      std::size_t dot = next_code(tokens, last + 1);
      std::size_t part = next_code(tokens, dot + 1);
      if (part >= tokens.size() || !tokens[dot].is_symbol(".") || !is_name(tokens[part]))
        break;
      last = part;
    }
    std::size_t following = next_code(tokens, last + 1);
    // A call's own "(", or a parameter named in a call ("f(a => 1)").
    if (following < tokens.size() &&
        (tokens[following].is_symbol("(") || tokens[following].is_symbol("=>")))
      continue;
    if (tokens[last].is("NEXTVAL") || tokens[last].is("CURRVAL"))
      continue;
    if (last == i && !(before < tokens.size() && starts_operand(tokens[before])))
      continue; // a column alias
    tokens.insert(tokens.begin() + at(last + 1), {symbol("("), symbol(")")});
  }
}

namespace
{

// Keywords after which, at the same depth, a FROM list ends.
bool ends_table_list(const Token &t)
{
  for (const char *w : {"WHERE", "GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "MINUS",
                        "INTERSECT", "SET", "VALUES", "SELECT", "ON", "RETURNING", "RETURN",
                        "FOR", "WHEN", "INTO"}) {
    if (t.is(w))
      return true;
  }
  return false;
}

// Whether a name at i stands where a table is named: after FROM, JOIN,
// INTO, UPDATE, USING, TABLE, or a comma of a FROM list.
std::vector<bool> table_positions(const Tokens &tokens)
{
  std::vector<bool> table(tokens.size(), false);
  std::vector<bool> in_from{false}; // per parenthesis depth
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (t.is_symbol("(")) {
      in_from.push_back(false);
      continue;
    }
    if (t.is_symbol(")")) {
      if (in_from.size() > 1)
        in_from.pop_back();
      continue;
    }
    if (t.is("FROM") || t.is("UPDATE") || t.is("DELETE")) {
      in_from.back() = true;
    } else if (ends_table_list(t)) {
      in_from.back() = false;
    }
    if (!is_name(t))
      continue;
    std::size_t before = prev_code(tokens, i);
    if (before >= tokens.size())
      continue;
    const Token &b = tokens[before];
    if (b.is("FROM") || b.is("JOIN") || b.is("INTO") || b.is("UPDATE") || b.is("USING") ||
        b.is("DELETE") || b.is("TABLE") || (b.is_symbol(",") && in_from.back()))
      table[i] = true;
  }
  return table;
}

} // namespace

void call_package_functions(Tokens &tokens, const std::function<bool(const Token &)> &names_other)
{
  // Every name that is not the first part of a dotted name: tables,
  // aliases, columns and the last parts of qualified names.
  std::vector<std::string> named;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_name(tokens[i]))
      continue;
    std::size_t after = next_code(tokens, i + 1);
    if (after >= tokens.size() || !tokens[after].is_symbol("."))
      named.push_back(upper(tokens[i].text));
  }
  std::sort(named.begin(), named.end());
  const std::vector<bool> table = table_positions(tokens);
  for (std::size_t i = tokens.size(); i-- > 0;) {
    const Token &first = tokens[i];
    if (first.kind != TokenKind::Word || table[i])
      continue;
    std::size_t before = prev_code(tokens, i);
    if (before < tokens.size() && (tokens[before].is_symbol(".") || tokens[before].is("AS")))
      continue; // a later part of a name, or a type
    std::size_t dot = next_code(tokens, i + 1);
    std::size_t member = next_code(tokens, dot + 1);
    if (member >= tokens.size() || !tokens[dot].is_symbol(".") ||
        tokens[member].kind != TokenKind::Word || tokens[member].is("NEXTVAL") ||
        tokens[member].is("CURRVAL"))
      continue;
    std::size_t after = next_code(tokens, member + 1);
    if (after < tokens.size() && (tokens[after].is_symbol("(") || tokens[after].is_symbol(".") ||
                                  tokens[after].is_symbol("%") || tokens[after].is_symbol("@")))
      continue;
    if (std::binary_search(named.begin(), named.end(), upper(first.text)) ||
        first.is("NEW") || first.is("OLD") || (names_other && names_other(first)))
      continue;
    tokens.insert(tokens.begin() + at(member + 1), {symbol("("), symbol(")")});
  }
}

} // namespace vlmoci::sql
