#include "tables/raster_columns/raster_column_srid.h"

#include "layers/spatial_refs/spatial_references.h"

int32_t db_raster_column_srid(DB_INSTANCE *instance, VL_COORDREF *coordref,
                              int32_t in_transaction, int32_t *srid)
{
  *srid = 0;
  return in_transaction ? db_sp_get_srid(instance, coordref, srid, 0)
                        : db_find_srid(instance, coordref, srid);
}
