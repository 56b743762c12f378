#include "layers/layer_storage.h"

int32_t db_layer_get_storage_type(DB_INSTANCE *, DB_STREAM *, int32_t, int32_t *kind)
{
  if (kind)
    *kind = 0;
  return -20;
}
