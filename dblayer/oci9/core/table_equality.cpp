#include "core/table_equality.h"

#include <cstring>

int32_t db_are_tables_equal(const char *owner1, const char *table1, const char *database1,
                            const char *owner2, const char *table2, const char *database2)
{
  if ((database1 == nullptr) != (database2 == nullptr))
    return 0;
  if (database1 && std::strcmp(database1, database2) != 0)
    return 0;
  return std::strcmp(owner1, owner2) == 0 && std::strcmp(table1, table2) == 0;
}
