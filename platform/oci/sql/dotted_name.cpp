#include "sql/dotted_name.h"

#include "sql/passes.h"

namespace vlmoci::sql
{

std::string dotted_name_after(const Tokens &tokens, std::size_t from)
{
  std::string name;
  for (std::size_t k = next_code(tokens, from + 1); k < tokens.size();
       k = next_code(tokens, k + 1)) {
    if (tokens[k].is_symbol(".")) {
      name += '.';
    } else if (is_name(tokens[k]) && (name.empty() || name.back() == '.')) {
      name += sql_name(tokens[k]);
    } else {
      break;
    }
  }
  return name;
}

} // namespace vlmoci::sql
