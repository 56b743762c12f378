#include "layers/feature_writes.h"

int32_t db_allocate_insert_feature_array(DB_STREAM *)
{
  return -83;
}

int32_t db_buffer_feature(DB_STREAM *, int32_t *)
{
  return -83;
}

int32_t db_execute_features(DB_STREAM *)
{
  return -83;
}
