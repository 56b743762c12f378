#include "rows/state_updates/ordered_ids.h"

#include <cstdlib>
#include <cstring>
#include <string>

int32_t db_make_id_in_list(const char *column, const int32_t *ids, int32_t count, char **where)
{
  *where = nullptr;
  if (count < 1 || !ids)
    return -66;
  std::string text = std::string(column) + " IN (";
  for (int32_t i = 0; i < count; ++i)
    text += std::to_string(ids[i]) + ",";
  text.back() = ')';
  *where = static_cast<char *>(std::malloc(text.size() + 1));
  if (!*where)
    return -12;
  std::memcpy(*where, text.c_str(), text.size() + 1);
  return 0;
}
