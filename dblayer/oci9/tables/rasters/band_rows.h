// A band row as its statements bind and define it.
#pragma once

#include <stdint.h>

#include "tables/rasters/raster_statement.h"
#include "vlm_raster_records.h"

// The select list of every band read, 18 columns.
constexpr const char *DB_BAND_SELECT_LIST =
    "rasterband_id, sequence_nbr, raster_id, band_flags, eminx, eminy, emaxx, emaxy, cdate, "
    "mdate, band_width, band_height, block_width, block_height, block_origin_x, block_origin_y, "
    "band_types, name";
constexpr int32_t DB_BAND_COLUMNS = 18;

// The band's values bound by name to the placeholders of its columns; the
// name is copied (NULL when empty). Without `with_id`, :rasterband_id and
// :cdate are left to the caller.
class BandBinds
{
public:
  explicit BandBinds(VL_RASBANDINFO *band);
  int32_t bind(RasterStatement &statement, bool with_id_and_cdate);

private:
  VL_RASBANDINFO *band_;
  char name_[sizeof(VL_RASBANDINFO::band_name) + 1];
};

// Defines the select list onto the record; its name indicator goes to
// *name_indicator.
int32_t db_band_define(RasterStatement &statement, VL_RASBANDINFO *band, int16_t *name_indicator);
// After a fetch: a NULL name read as empty, the four object pointers
// cleared (not freed).
void db_band_fetched(VL_RASBANDINFO *band, int16_t name_indicator);
