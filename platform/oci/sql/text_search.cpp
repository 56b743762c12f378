// Oracle Text's CONTAINS as PostgreSQL full text search.
#include "sql/passes.h"

namespace vlmoci::sql
{

void rewrite_contains(Tokens &tokens)
{
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].is("CONTAINS") || tokens[i].kind != TokenKind::Word)
      continue;
    if (std::size_t before = prev_code(tokens, i);
        before < tokens.size() && tokens[before].is_symbol("."))
      continue;
    const std::size_t open = next_code(tokens, i + 1);
    if (open >= tokens.size() || !tokens[open].is_symbol("("))
      continue;
    const std::size_t close = matching_paren(tokens, open);
    const std::size_t greater = next_code(tokens, close + 1);
    const std::size_t zero = next_code(tokens, greater + 1);
    if (close >= tokens.size() || greater >= tokens.size() || !tokens[greater].is_symbol(">") ||
        zero >= tokens.size() || tokens[zero].text != "0")
      continue;
    const auto arguments = split_commas(tokens, open + 1, close);
    if (arguments.size() != 2 || arguments[0].first >= arguments[0].second ||
        arguments[1].first >= arguments[1].second)
      continue;
    Tokens match{symbol("(", tokens[i].space), word("to_tsvector", ""), symbol("("),
                 Token{TokenKind::String, "'simple'", ""}, symbol(",")};
    const std::size_t column = match.size();
    match.insert(match.end(), tokens.begin() + at(arguments[0].first),
                 tokens.begin() + at(arguments[0].second));
    match[column].space = " ";
    match.push_back(symbol(")"));
    match.push_back(symbol("@@", " "));
    match.push_back(word("oracompat.ctx_query"));
    match.push_back(symbol("("));
    const std::size_t query = match.size();
    match.insert(match.end(), tokens.begin() + at(arguments[1].first),
                 tokens.begin() + at(arguments[1].second));
    match[query].space = "";
    match.push_back(symbol(")"));
    match.push_back(symbol(")"));
    tokens.erase(tokens.begin() + at(i), tokens.begin() + at(zero + 1));
    tokens.insert(tokens.begin() + at(i), match.begin(), match.end());
    i += match.size() - 1;
  }
}

} // namespace vlmoci::sql
