#include "tables/rasters/tile_slices.h"

std::string db_block_index_hint(const DB_RASTER_TABLE_NAMES &names)
{
  return "/*+ INDEX (" + names.block + " " + names.block_index + ") */";
}
