#include "sql/passes.h"

namespace vlmoci::sql
{

bool rewrite_set_transaction(Tokens &tokens, bool &snapshot)
{
  const std::size_t set = next_code(tokens, 0);
  const std::size_t transaction = next_code(tokens, set + 1);
  if (transaction >= tokens.size() || !tokens[set].is("SET") || !tokens[transaction].is("TRANSACTION"))
    return false;
  // NAME 'text' goes: PostgreSQL names no transaction.
  const std::size_t name = find_top_level(tokens, transaction + 1, tokens.size(), "NAME");
  if (const std::size_t text = next_code(tokens, name + 1);
      text < tokens.size() && tokens[text].kind == TokenKind::String)
    tokens.erase(tokens.begin() + at(name), tokens.begin() + at(text + 1));
  // A transaction given only a name is an ordinary one.
  if (next_code(tokens, transaction + 1) >= tokens.size()) {
    tokens.insert(tokens.begin() + at(transaction + 1), {word("READ"), word("WRITE")});
    return true;
  }
  // Oracle's SERIALIZABLE reads a snapshot and fails only on rows changed
  // since: PostgreSQL's REPEATABLE READ (its SERIALIZABLE fails more).
  // A READ ONLY transaction reads one snapshot too.
  bool isolation = false;
  for (std::size_t i = transaction + 1; i < tokens.size(); ++i) {
    if (tokens[i].is("SERIALIZABLE")) {
      tokens[i] = word("REPEATABLE", tokens[i].space);
      tokens.insert(tokens.begin() + at(i + 1), word("READ"));
      snapshot = true;
    }
    isolation = isolation || tokens[i].is("ISOLATION");
  }
  const std::size_t read = find_top_level(tokens, transaction + 1, tokens.size(), "READ");
  const std::size_t only = next_code(tokens, read + 1);
  if (only < tokens.size() && tokens[only].is("ONLY") && !isolation) {
    tokens.insert(tokens.begin() + at(only + 1),
                  {word("ISOLATION"), word("LEVEL"), word("REPEATABLE"), word("READ")});
    snapshot = true;
  }
  return true;
}

void drop_commit_comment(Tokens &tokens)
{
  std::size_t k = next_code(tokens, 0);
  if (k >= tokens.size() || !tokens[k].is("COMMIT"))
    return;
  k = next_code(tokens, k + 1);
  if (k < tokens.size() && tokens[k].is("WORK"))
    k = next_code(tokens, k + 1);
  const std::size_t text = next_code(tokens, k + 1);
  if (k < tokens.size() && tokens[k].is("COMMENT") && text < tokens.size() &&
      tokens[text].kind == TokenKind::String && next_code(tokens, text + 1) >= tokens.size())
    tokens.erase(tokens.begin() + at(k), tokens.begin() + at(text + 1));
}

} // namespace vlmoci::sql
