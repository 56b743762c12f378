// Rasters: not built yet.
#include "tables/raster_columns.h"

int32_t db_is_raster_multiply_used(DB_STREAM *, const char *, const char *, const char *,
                                   const char *, int32_t, int32_t, DB_SDA *, int32_t *used)
{
  if (used)
    *used = 0;
  return -83;
}

int32_t DB_raster_def_delete(DB_INSTANCE *, int32_t, int32_t)
{
  return -83;
}

int32_t db_rastercolumn_delete_orphan_rasters(DB_INSTANCE *, const VL_REGINFO *,
                                              const VL_RASCOLINFO *, int32_t)
{
  return -83;
}
