// Blocks whose own handler catches every error and only hands SQLCODE and
// SQLERRM to binds: nothing but a cancel can fail their call.
#include "sql/passes.h"

namespace vlmoci::sql
{

bool every_error_handled(const Tokens &tokens, std::vector<std::string> &codes,
                         std::vector<std::string> &messages)
{
  codes.clear();
  messages.clear();
  std::vector<const Token *> code;
  for (const Token &t : tokens) {
    if (!t.is_comment())
      code.push_back(&t);
  }
  if (code.empty() || !code.front()->is("BEGIN"))
    return false;
  // The last handler: its assignments, then the block's END and nothing else.
  std::size_t k = code.size();
  while (k > 0 && !(code[k - 1]->is("EXCEPTION") && k + 2 < code.size() && code[k]->is("WHEN") &&
                    code[k + 1]->is("OTHERS") && code[k + 2]->is("THEN")))
    --k;
  if (k == 0)
    return false;
  k += 3;
  bool assigned = false;
  while (k + 3 < code.size() && code[k]->kind == TokenKind::Bind && code[k + 1]->is_symbol(":=") &&
         (code[k + 2]->is("SQLCODE") || code[k + 2]->is("SQLERRM")) &&
         code[k + 3]->is_symbol(";")) {
    assigned = true;
    (code[k + 2]->is("SQLCODE") ? codes : messages).push_back(upper(code[k]->text));
    k += 4;
  }
  if (!assigned || k >= code.size() || !code[k]->is("END"))
    return false;
  ++k;
  if (k < code.size() && code[k]->is_symbol(";"))
    ++k;
  return k == code.size();
}

} // namespace vlmoci::sql
