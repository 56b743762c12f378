#include "sql/passes.h"

namespace vlmoci::sql {
namespace {

bool ends_from(const Token& t) {
  return t.kind == TokenKind::Word && (t.is("WHERE") || t.is("ORDER") || t.is("FOR") || t.is("LIMIT"));
}

}  // namespace

void select_locked_row_ids(Tokens& tokens) {
  std::size_t select = next_code(tokens, 0);
  if (select >= tokens.size() || !tokens[select].is("SELECT")) return;
  std::size_t from = find_top_level(tokens, select + 1, tokens.size(), "FROM");
  if (from >= tokens.size()) return;
  // FROM [schema.]name [alias], then a clause: one table, nothing joined.
  std::size_t k = next_code(tokens, from + 1);
  if (k >= tokens.size() || !is_name(tokens[k])) return;
  Token qualifier = tokens[k];
  k = next_code(tokens, k + 1);
  if (k < tokens.size() && tokens[k].is_symbol(".")) {
    k = next_code(tokens, k + 1);
    if (k >= tokens.size() || !is_name(tokens[k])) return;
    qualifier = tokens[k];
    k = next_code(tokens, k + 1);
  }
  if (k < tokens.size() && is_name(tokens[k]) && !ends_from(tokens[k])) {
    qualifier = tokens[k];  // the alias
    k = next_code(tokens, k + 1);
  }
  if (k < tokens.size() && !ends_from(tokens[k])) return;
  qualifier.space.assign(1, ' ');
  if (tokens[from].space.empty()) tokens[from].space.assign(1, ' ');
  tokens.insert(tokens.begin() + at(from), {symbol(","), qualifier, symbol("."), word("rowid", "")});
}

}  // namespace vlmoci::sql
