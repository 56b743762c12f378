// SQL constructs: the tables of a query in fixed slots, and its where
// clause, which the construct does not own.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_connection.h"
#include "vlm_queryinfo_api.h"

#include <cstdlib>

extern "C" VL_ERROR_CODE VL_sql_construct_alloc_API(int32_t num_tables,
                                                    VL_SQL_CONSTRUCT **constructor)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (constructor == nullptr)
    return queryinfo::invalid_pointer;
  auto *construct = static_cast<VL_SQL_CONSTRUCT *>(std::calloc(1, sizeof(VL_SQL_CONSTRUCT)));
  if (construct == nullptr)
    return queryinfo::no_memory;
  *constructor = construct;
  construct->num_tables = num_tables;
  if (num_tables < 1)
    return 0;
  // One block: the pointers, then the slots.
  const auto count = static_cast<size_t>(num_tables);
  void *block = std::calloc(1, count * (sizeof(char *) + VL_SQL_CONSTRUCT_TABLE_SIZE));
  if (block == nullptr) {
    construct->num_tables = 0; // no slots to point at
    return queryinfo::no_memory;
  }
  construct->tables = static_cast<char **>(block);
  char *slots = reinterpret_cast<char *>(construct->tables + count);
  for (size_t i = 0; i < count; ++i)
    construct->tables[i] = slots + i * VL_SQL_CONSTRUCT_TABLE_SIZE;
  return 0;
}

extern "C" void VL_sql_construct_free_API(VL_SQL_CONSTRUCT *constructor)
{
  if (constructor == nullptr)
    return;
  std::free(constructor->tables);
  std::free(constructor);
}
