#include "tables/raster_columns/raster_column_srid.h"

int32_t db_raster_column_srid(DB_INSTANCE *, const VL_COORDREF *, int32_t, int32_t *srid)
{
  *srid = 0;
  return -83;
}
