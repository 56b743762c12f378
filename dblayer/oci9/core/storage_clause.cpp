#include "core/storage_clause.h"

#include <stdint.h>

#include <cstring>

bool db_is_single_storage_clause(const char *text)
{
  if (std::strchr(text, ';') || std::strstr(text, "--") || std::strstr(text, "/*") ||
      std::strstr(text, "*/")) {
    return false;
  }
  int32_t depth = 0;
  for (const char *c = text; *c; ++c) {
    if (*c == '(')
      ++depth;
    else if (*c == ')' && --depth < 0)
      return false;
  }
  return depth == 0;
}
