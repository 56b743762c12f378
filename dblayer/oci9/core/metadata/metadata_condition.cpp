// The check of a caller's condition on metadata records.
#include "core/metadata/metadata_condition.h"

namespace
{

constexpr int32_t invalid_sql = -42;

} // namespace

int32_t db_metadata_condition_check(const char *condition)
{
  char quote = '\0'; // the quote of the literal or identifier open, if any
  int32_t depth = 0;
  for (const char *at = condition; *at != '\0'; ++at) {
    const char c = *at;
    if (quote != '\0') {
      if (c == quote)
        quote = '\0'; // a doubled quote closes and reopens
      continue;
    }
    const char next = at[1];
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';' || (c == '-' && next == '-') || (c == '/' && next == '*') ||
               (c == '*' && next == '/')) {
      return invalid_sql;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth < 0) {
      return invalid_sql;
    }
  }
  return quote == '\0' && depth == 0 ? 0 : invalid_sql;
}
