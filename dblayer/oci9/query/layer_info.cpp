#include "query/layer_info.h"

int32_t DB_layer_get_info_by_table_name(DB_INSTANCE *, DB_STREAM *, const char *, const char *,
                                        const char *, VL_LAYERINFO **layer)
{
  if (layer)
    *layer = nullptr;
  return -20;
}

int32_t DB_layer_get_info(DB_INSTANCE *, int32_t, VL_LAYERINFO **layer)
{
  if (layer)
    *layer = nullptr;
  return -20;
}
