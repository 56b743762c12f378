#include "sql/passes.h"

namespace vlmoci::sql {

int strip_returning_into(Tokens& tokens, std::vector<std::string>& outputs) {
  std::size_t returning = find_top_level(tokens, 0, tokens.size(), "RETURNING");
  if (returning == tokens.size()) returning = find_top_level(tokens, 0, tokens.size(), "RETURN");
  if (returning == tokens.size()) return 0;
  std::size_t into = find_top_level(tokens, returning + 1, tokens.size(), "INTO");
  if (into == tokens.size()) return 925;  // missing INTO keyword

  auto expressions = split_commas(tokens, returning + 1, into);
  auto binds = split_commas(tokens, into + 1, tokens.size());
  for (auto [b, e] : binds) {
    std::size_t bind = next_code(tokens, b);
    if (bind >= e || tokens[bind].kind != TokenKind::Bind || next_code(tokens, bind + 1) < e) {
      return 933;
    }
    outputs.push_back(tokens[bind].text);
  }
  if (binds.size() > expressions.size()) return 913;  // too many values
  if (binds.size() < expressions.size()) return 947;  // not enough values
  tokens[returning].text = "RETURNING";
  tokens.erase(tokens.begin() + at(into), tokens.end());
  return 0;
}

}  // namespace vlmoci::sql
