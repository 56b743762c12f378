#include "query/spatial_index_writes.h"

int32_t db_execute_insert_spix(DB_STREAM *)
{
  return -83;
}
