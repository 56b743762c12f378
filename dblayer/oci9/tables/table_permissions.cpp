#include "vlm_dbtable_access.h"

extern "C" VL_ERROR_CODE DB_table_get_permissions(DB_INSTANCE *, const char *, const char *,
                                                  int32_t *privileges)
{
  if (privileges)
    *privileges = 0;
  return -83;
}
