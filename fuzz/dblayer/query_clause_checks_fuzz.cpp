// Feeds arbitrary text to the checks a client's clause and names pass
// before they enter a layer query. A clause the check accepts must stay
// one clause inside the parentheses of the WHERE clause: no text behind
// its closing parenthesis runs, which the check of the wrapped clause
// confirms. A table that splits into a name and an alias gives a name
// and an alias that each pass on their own, with no blank in the alias.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layers/clause_checks.h"
#include "layers/table_aliases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 14)
    return 0;
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  db_is_query_table_name(text.c_str());
  std::string name, alias;
  if (db_split_query_table(text.c_str(), name, alias) &&
      (!db_is_query_table_name(name.c_str()) || alias.find_first_of(" \t.\"") != std::string::npos))
    abort();
  db_is_query_column_name(text.c_str());
  const char *body = db_user_clause_body(text.c_str());
  if (db_check_user_clause(body) == 0) {
    const std::string wrapped = "(" + std::string(body) + ") AND (X = 1)";
    if (db_check_user_clause(wrapped.c_str()) != 0)
      abort();
  }
  return 0;
}
