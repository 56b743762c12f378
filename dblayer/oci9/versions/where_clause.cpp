#include "versions/where_clause.h"

#include <strings.h>

#include <cstring>

namespace
{

const char *skip_blanks(const char *text)
{
  while (*text == ' ' || *text == '\t')
    ++text;
  return text;
}

} // namespace

const char *db_leftjust_where_clause(const char *clause)
{
  if (clause == nullptr || *clause == '\0')
    return nullptr;
  const char *start = skip_blanks(clause);
  constexpr size_t kWhere = 6; // "where "
  if (std::strlen(start) >= kWhere && strncasecmp(start, "where ", kWhere) == 0)
    start = skip_blanks(start + kWhere);
  return *start == '\0' ? nullptr : start;
}
