// The numeric type changes a column's Oracle size allows.
#include <initializer_list>

#include "versions/registry/column_registry.h"

bool db_column_type_change_allowed(int32_t from, int32_t to, int32_t decimals, int32_t oracle_size,
                                   int32_t size)
{
  auto any = [](int32_t type, std::initializer_list<int32_t> set) {
    for (int32_t t : set) {
      if (t == type)
        return true;
    }
    return false;
  };
  if (decimals != 0) {
    if (size != 7)
      return false;
    if (to == 4)
      return from == 3;
    if (to == 3)
      return from == 4;
    return any(to, {1, 2, 11});
  }
  if (oracle_size == 5) {
    if (to == 1)
      return from == 2;
    if (to == 2)
      return from == 1;
    return any(to, {3, 4, 11});
  }
  if (oracle_size == 10)
    return any(to, {2, 4, 11}) && any(from, {2, 4, 11});
  if (oracle_size >= 11 && oracle_size <= 19) {
    if (to == 11)
      return from == 4;
    if (to == 4)
      return from == 11;
    return any(to, {1, 2, 3});
  }
  if (oracle_size == 38) {
    if (to == 11)
      return from == 2;
    if (to == 2)
      return from == 11;
    return any(to, {1, 3, 4});
  }
  return false;
}
