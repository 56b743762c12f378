#include "layers/access/privilege_words.h"

#include <cstring>

int32_t db_privilege_bit(const char *name)
{
  static constexpr struct {
    const char *name;
    int32_t bit;
  } kBits[] = {{"SELECT", DB_PRIVILEGE_SELECT},
               {"UPDATE", DB_PRIVILEGE_UPDATE},
               {"INSERT", DB_PRIVILEGE_INSERT},
               {"DELETE", DB_PRIVILEGE_DELETE}};
  for (const auto &entry : kBits) {
    if (std::strcmp(name, entry.name) == 0)
      return entry.bit;
  }
  return 0;
}

int32_t db_feature_table_layer_id(const char *table)
{
  if ((table[0] != 'F' && table[0] != 'f') || table[1] == '\0')
    return -1;
  int64_t id = 0;
  for (const char *at = table + 1; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9')
      return -1;
    id = id * 10 + (*at - '0');
    if (id > INT32_MAX)
      return -1;
  }
  return static_cast<int32_t>(id);
}
