// Symbolic code names: "KP_" and the kind letters, then the object's name in
// upper case, looked up exactly in the table of the prefix.
#include "catalogue/catalogue_rows.h"
#include "kp_catalogue.h"

#include <algorithm>
#include <cstring>

extern "C" int32_t kp_defstring_to_int(const char *name)
{
  using namespace kp::catalogue;
  if (name == nullptr)
    return 0;
  for (const SymbolicTable &table : symbolic_tables) {
    if (std::strncmp(name, table.prefix, std::strlen(table.prefix)) != 0)
      continue;
    const auto before = [](const SymbolicName &row, const char *key) {
      return std::strcmp(row.name, key) < 0;
    };
    const auto found = std::lower_bound(table.rows.begin(), table.rows.end(), name, before);
    if (found != table.rows.end() && std::strcmp(found->name, name) == 0)
      return found->code;
    return 0;
  }
  return 0;
}
