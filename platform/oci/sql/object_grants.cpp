#include "sql/object_grants.h"

#include <string>
#include <vector>

#include "sql/passes.h"

namespace vlmoci::sql
{
namespace
{

// The first words of Oracle's object privileges.
bool names_object_privilege(const Token &t)
{
  for (const char *w :
       {"SELECT", "INSERT", "UPDATE", "DELETE", "ALTER", "INDEX", "REFERENCES", "EXECUTE", "ALL",
        "READ", "WRITE", "DEBUG", "UNDER", "QUERY", "ON", "FLASHBACK"})
    if (t.is(w))
      return true;
  return false;
}

// Privileges PostgreSQL keeps under the same name (those a grant and a
// revoke check, with ALL).
bool kept_as_is(const Token &t)
{
  for (const char *w : {"SELECT", "INSERT", "UPDATE", "DELETE", "REFERENCES"})
    if (t.is(w))
      return true;
  return false;
}

Token literal(const std::string &text)
{
  return Token{TokenKind::String, quote_literal(text), ""};
}

// A text[] constant of the items: '{"a","b"}'.
Token array_literal(const std::vector<std::string> &items)
{
  std::string text = "{";
  for (const std::string &item : items) {
    if (text.size() > 1)
      text += ',';
    text += '"';
    for (char c : item) {
      if (c == '"' || c == '\\')
        text += '\\';
      text += c;
    }
    text += '"';
  }
  return literal(text + "}");
}

} // namespace

int check_object_grant(Tokens &tokens)
{
  const std::size_t verb = next_code(tokens, 0);
  if (verb >= tokens.size() || !(tokens[verb].is("GRANT") || tokens[verb].is("REVOKE")))
    return 0;
  const bool revoke = tokens[verb].is("REVOKE");
  const std::size_t end = tokens.size();
  const std::size_t on = find_top_level(tokens, verb + 1, end, "ON");
  const std::size_t to = find_top_level(tokens, on, end, revoke ? "FROM" : "TO");
  if (on >= end || to >= end)
    return 0;
  std::vector<std::string> privileges;
  for (auto [b, e] : split_commas(tokens, verb + 1, on)) {
    const std::size_t first = next_code(tokens, b);
    if (first >= e || !names_object_privilege(tokens[first]))
      return 990; // missing or invalid privilege
    // A column list or a privilege of several words is not checked here.
    const std::size_t after = next_code(tokens, first + 1);
    if (kept_as_is(tokens[first]) && after >= e)
      privileges.push_back(upper(tokens[first].text));
    else if (tokens[first].is("ALL") &&
             (after >= e || (tokens[after].is("PRIVILEGES") && next_code(tokens, after + 1) >= e)))
      privileges.emplace_back("ALL");
  }
  std::string object;
  for (std::size_t k = next_code(tokens, on + 1); k < to; k = next_code(tokens, k + 1))
    object += tokens[k].is_symbol(".") ? "." : sql_name(tokens[k]);
  std::vector<std::string> grantees;
  const std::size_t grantees_end = find_top_level(tokens, to, end, revoke ? "CASCADE" : "WITH");
  for (auto [b, e] : split_commas(tokens, to + 1, grantees_end)) {
    const std::size_t grantee = next_code(tokens, b);
    if (grantee >= e || !is_name(tokens[grantee]))
      return 0; // the statement itself reports it
    grantees.push_back(tokens[grantee].is("PUBLIC") ? "PUBLIC" : catalog_name(tokens[grantee]));
  }
  Tokens call{word("SELECT", tokens[verb].space),
              word("oracompat.check_object_grant"),
              symbol("("),
              literal(revoke ? "true" : "false"),
              symbol(","),
              literal(object),
              symbol(","),
              array_literal(privileges),
              symbol(","),
              array_literal(grantees)};
  call.push_back(symbol(")"));
  call.push_back(symbol(";"));
  tokens[verb].space = "\n";
  tokens.insert(tokens.begin() + at(verb), call.begin(), call.end());
  return 0;
}

} // namespace vlmoci::sql
