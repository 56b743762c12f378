#include "sql/passes.h"

namespace vlmoci::sql {

// BEGIN DBMS_STATS.procedure(arguments); END;  ->  CALL dbms_stats.procedure(arguments)
bool rewrite_dbms_stats_block(Tokens& tokens) {
  std::vector<std::size_t> code;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is_comment()) code.push_back(i);
  }
  // BEGIN DBMS_STATS . name ( ... ) ; END [;]
  if (code.size() < 9 || !tokens[code[0]].is("BEGIN") || !tokens[code[1]].is("DBMS_STATS") ||
      !tokens[code[2]].is_symbol(".") || tokens[code[3]].kind != TokenKind::Word ||
      !tokens[code[4]].is_symbol("(")) {
    return false;
  }
  std::size_t close = matching_paren(tokens, code[4]);
  std::size_t n = code.size();
  bool ends_with_semicolon = tokens[code[n - 1]].is_symbol(";");
  std::size_t end_word = code[ends_with_semicolon ? n - 2 : n - 1];
  std::size_t semicolon = next_code(tokens, close + 1);
  if (close >= tokens.size() || semicolon >= tokens.size() || !tokens[semicolon].is_symbol(";") ||
      next_code(tokens, semicolon + 1) != end_word || !tokens[end_word].is("END")) {
    return false;
  }
  Tokens out{word("CALL", tokens[code[0]].space), word("dbms_stats." + lower(tokens[code[3]].text))};
  out.insert(out.end(), tokens.begin() + at(code[4]),
             tokens.begin() + at(close + 1));
  tokens = std::move(out);
  return true;
}

}  // namespace vlmoci::sql
