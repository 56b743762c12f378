#include "versions/registry/state_list_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/where_clause.h"

bool db_state_list_ids(const char *text, std::vector<int32_t> *ids)
{
  const char *at = text;
  while (true) {
    if (*at < '0' || *at > '9')
      return false;
    char *end = nullptr;
    const long long value = std::strtoll(at, &end, 10);
    if (value > INT32_MAX)
      return false;
    ids->push_back(static_cast<int32_t>(value));
    if (*end == '\0')
      return true;
    if (*end != ',')
      return false;
    at = end + 1;
  }
}

bool db_state_list_is_subquery(const char *text)
{
  const char *start = text + std::strspn(text, " \t\n");
  return std::strncmp(start, "SELECT", 6) == 0 && std::strlen(text) <= DB_STATE_SUBQUERY_MOST &&
         db_is_one_clause(start);
}
