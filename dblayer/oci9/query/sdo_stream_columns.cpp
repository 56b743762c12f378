#include "query/sdo_stream_columns.h"

int32_t db_sqltype_set_annocad_info(DB_STREAM *, char **, int32_t)
{
  return -83;
}

int32_t db_sqltype_set_indicator(DB_STREAM *, int16_t, int32_t)
{
  return -83;
}

int32_t db_sqltype_alloc_insert_feature_array(DB_STREAM *)
{
  return -83;
}
