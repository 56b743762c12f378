// Row locks: not built yet, every operation answers -83 "Function or
// option not implemented yet".
#include "streams/row_locks.h"

#include <cstdlib>

extern "C" {

VL_ERROR_CODE row_lock_add(Server_Connection *, const char *, int32_t, const int32_t *, int32_t,
                           int32_t *failing_row)
{
  *failing_row = 0;
  return -83;
}

VL_ERROR_CODE row_lock_remove(Server_Connection *, const char *, int32_t, const int32_t *, int32_t,
                              int32_t *failing_row)
{
  *failing_row = 0;
  return -83;
}

VL_ERROR_CODE row_lock_get_by_user(Server_Connection *, const char *, const char *, int32_t *count,
                                   int32_t **row_ids, char ***users)
{
  *count = 0;
  *row_ids = nullptr;
  *users = nullptr;
  return -83;
}

void row_lock_free_list(int32_t count, int32_t *row_ids, char **users)
{
  for (int32_t i = 0; users && i < count; ++i)
    std::free(users[i]);
  std::free(users);
  std::free(row_ids);
}

} // extern "C"
