#include "layers/sdo_feature_buffers.h"

int32_t db_sqltype_allocate_buffers(DB_STREAM *)
{
  return -83;
}

int32_t db_sqltype_bind_columns(DB_STREAM *, DB_SDA *)
{
  return -83;
}

int32_t db_sqltype_buffer_feature(DB_STREAM *)
{
  return -83;
}
