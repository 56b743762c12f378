#include "plsql/bind_arguments.h"

#include <unordered_set>

#include "sql/passes.h"

namespace vlmoci::plsql
{
namespace
{

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

// Words before "(" that open a list, not a call.
bool list_keyword(const Token &t)
{
  for (const char *word : {"VALUES", "IN", "ANY", "ALL", "SOME", "EXISTS", "USING", "INTO",
                           "AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "RETURN", "SELECT",
                           "WHERE", "FROM", "BY", "SET", "LOOP", "IF", "ELSIF", "WHILE"}) {
    if (t.is(word))
      return true;
  }
  return false;
}

// The routine's name before the "(" at code[open]: parts joined by ".";
// empty when that "(" opens no call.
std::string routine_before(const Tokens &t, const std::vector<std::size_t> &code, std::size_t open)
{
  std::string name;
  int parts = 0;
  for (std::size_t k = open; k > 0 && sql::is_name(t[code[k - 1]]) && !list_keyword(t[code[k - 1]]);) {
    name.insert(0, (name.empty() ? "" : ".") + sql::catalog_name(t[code[k - 1]]));
    ++parts;
    if (k < 3 || !t[code[k - 2]].is_symbol("."))
      break;
    k -= 2;
  }
  return parts > 3 ? std::string() : name;
}

} // namespace

std::vector<sql::BindArgument> bind_arguments(const Tokens &tokens)
{
  std::vector<std::size_t> code;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is_comment())
      code.push_back(i);
  }
  struct Open {
    std::string routine; // empty: not a call
    int32_t commas = 0;
    std::size_t first = 0; // its first entry of `found`
  };
  std::vector<Open> opens;
  std::vector<sql::BindArgument> found;
  std::unordered_set<std::string> elsewhere; // binds with a use of another kind
  for (std::size_t k = 0; k < code.size(); ++k) {
    const Token &t = tokens[code[k]];
    if (t.is_symbol("(")) {
      opens.push_back(Open{routine_before(tokens, code, k), 0, found.size()});
    } else if (t.is_symbol(",") && !opens.empty()) {
      ++opens.back().commas;
    } else if (t.is_symbol(")") && !opens.empty()) {
      for (std::size_t f = opens.back().first; f < found.size(); ++f) {
        if (found[f].arguments == 0)
          found[f].arguments = opens.back().commas + 1;
      }
      opens.pop_back();
    } else if (t.kind == TokenKind::Bind) {
      // "(" or "," [name "=>"] :bind followed by "," or ")".
      sql::BindArgument a;
      std::size_t before = k;
      if (before >= 2 && tokens[code[before - 1]].is_symbol("=>") &&
          sql::is_name(tokens[code[before - 2]])) {
        a.parameter = sql::catalog_name(tokens[code[before - 2]]);
        before -= 2;
      }
      const bool whole =
          !opens.empty() && !opens.back().routine.empty() && before > 0 &&
          (tokens[code[before - 1]].is_symbol("(") || tokens[code[before - 1]].is_symbol(",")) &&
          k + 1 < code.size() &&
          (tokens[code[k + 1]].is_symbol(",") || tokens[code[k + 1]].is_symbol(")"));
      if (!whole) {
        elsewhere.insert(t.text);
        continue;
      }
      a.bind = t.text;
      a.routine = opens.back().routine;
      a.position = a.parameter.empty() ? opens.back().commas : -1;
      found.push_back(std::move(a));
    }
  }
  // An argument list left open gives no count: such entries go too.
  std::erase_if(found, [&](const sql::BindArgument &a) {
    return a.arguments == 0 || elsewhere.count(a.bind) > 0;
  });
  return found;
}

} // namespace vlmoci::plsql
