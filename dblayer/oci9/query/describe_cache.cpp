#include "query/describe_cache.h"

int32_t db_desc_cache_add_select(DB_STREAM *, const char *, int32_t, const char *const *,
                                 int32_t **fetch_sizes, int32_t **fetch_types)
{
  if (fetch_sizes)
    *fetch_sizes = nullptr;
  if (fetch_types)
    *fetch_types = nullptr;
  return -83;
}
