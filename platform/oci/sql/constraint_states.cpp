#include "sql/passes.h"

namespace vlmoci::sql
{

bool is_constraint_state(const Token &token)
{
  if (token.kind != TokenKind::Word)
    return false;
  for (const char *w : {"ENABLE", "DISABLE", "VALIDATE", "NOVALIDATE", "RELY", "NORELY"}) {
    if (token.is(w))
      return true;
  }
  return false;
}

void drop_constraint_states(Tokens &element, bool not_valid)
{
  bool novalidate = false;
  int depth = 0;
  for (std::size_t k = 0; k < element.size();) {
    const Token &t = element[k];
    if (t.is_symbol("("))
      ++depth;
    else if (t.is_symbol(")"))
      --depth;
    // The word after CONSTRAINT is the constraint's name.
    const std::size_t before = prev_code(element, k);
    const bool named = before < element.size() && element[before].is("CONSTRAINT");
    const std::size_t after = next_code(element, k + 1);
    const bool called = after < element.size() && element[after].is_symbol("(");
    if (depth == 0 && !named && !called && is_constraint_state(t)) {
      novalidate = novalidate || t.is("NOVALIDATE");
      element.erase(element.begin() + at(k));
      continue;
    }
    ++k;
  }
  if (!not_valid || !novalidate)
    return;
  // Rows already there are not checked: CHECK and foreign keys only.
  for (const Token &t : element) {
    if (t.is("CHECK") || t.is("REFERENCES")) {
      element.push_back(word("NOT"));
      element.push_back(word("VALID"));
      return;
    }
  }
}

} // namespace vlmoci::sql
