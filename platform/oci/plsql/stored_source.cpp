#include "plsql/stored_source.h"

#include <cctype>

#include "sql/passes.h"

namespace vlmoci::plsql
{
using sql::next_code;

std::string keep_source_statement(const sql::Tokens &tokens, std::string_view text)
{
  std::size_t k = next_code(tokens, 0);
  if (k >= tokens.size() || !tokens[k].is("CREATE"))
    return {};
  k = next_code(tokens, k + 1);
  if (k < tokens.size() && tokens[k].is("OR")) {
    k = next_code(tokens, k + 1);
    if (k >= tokens.size() || !tokens[k].is("REPLACE"))
      return {};
    k = next_code(tokens, k + 1);
  }
  if (k >= tokens.size())
    return {};
  const std::size_t start = k;
  std::string type;
  if (tokens[k].is("PACKAGE")) {
    type = "PACKAGE";
    std::size_t body = next_code(tokens, k + 1);
    if (body < tokens.size() && tokens[body].is("BODY")) {
      type = "PACKAGE BODY";
      k = body;
    }
  } else if (tokens[k].is("PROCEDURE") || tokens[k].is("FUNCTION") || tokens[k].is("TRIGGER") ||
             tokens[k].is("TYPE")) {
    type = sql::upper(tokens[k].text);
  } else {
    return {};
  }
  std::size_t first = next_code(tokens, k + 1);
  if (first >= tokens.size() || !sql::is_name(tokens[first]) ||
      (type == "TYPE" && tokens[first].is("BODY")))
    return {};
  std::string schema, name = sql::catalog_name(tokens[first]);
  std::size_t dot = next_code(tokens, first + 1);
  if (dot < tokens.size() && tokens[dot].is_symbol(".")) {
    std::size_t second = next_code(tokens, dot + 1);
    if (second >= tokens.size() || !sql::is_name(tokens[second]))
      return {};
    schema = name;
    name = sql::catalog_name(tokens[second]);
  }
  // The tokens before the kind's keyword are written as they stand.
  const sql::Tokens before(tokens.begin(), tokens.begin() + sql::at(start));
  std::size_t from = sql::render_as_written(before).size() + tokens[start].space.size();
  if (from > text.size())
    return {};
  std::string_view written = text.substr(from);
  auto trim = [&written] {
    while (!written.empty() && std::isspace(static_cast<unsigned char>(written.back())))
      written.remove_suffix(1);
  };
  trim();
  if (written.size() > 1 && written.back() == '/' && written[written.size() - 2] == '\n') {
    written.remove_suffix(1); // a line holding only "/" ends the text
    trim();
  }
  const std::string in_schema = schema.empty() ? "current_schema()" : sql::quote_literal(schema);
  return "SELECT oracompat.keep_source(" + sql::quote_literal(type) + ", " + in_schema + ", " +
         sql::quote_literal(name) + ", " + sql::quote_literal(written) + ")";
}

} // namespace vlmoci::plsql
