// The table privilege reader of layer storage: not built yet.
#include "layers/table_access.h"

namespace
{
constexpr int32_t kNotImplemented = -83;
}

int32_t db_get_access_info_table(DB_INSTANCE *, DB_STREAM *, const char *, int32_t *privileges)
{
  *privileges = 0;
  return kNotImplemented;
}

// The reader prepares no statement yet, so there is nothing to release.
void db_get_access_info_clear(DB_INSTANCE *) {}
