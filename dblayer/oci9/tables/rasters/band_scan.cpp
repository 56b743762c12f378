#include "tables/rasters/band_scan.h"

#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "tables/rasters/band_rows.h"
#include "tables/rasters/raster_names.h"
#include "vlm_dbrasters.h"

namespace
{

constexpr int32_t kNoData = 1403;

// Releases the scan after a failure, which is recorded: -51.
int32_t fail(DB_INSTANCE *instance, RasterBandScan *scan)
{
  dberr(instance, scan->statement.error());
  db_rasterband_scan_free(instance);
  return -51;
}

// Prepares the scan's statement unless it serves this raster column and
// kind of filter already.
int32_t prepare(DB_INSTANCE *instance, RasterBandScan *scan, int32_t rastercolumn_id,
                bool by_raster)
{
  if (scan->prepares > 0 && scan->rastercolumn_id == rastercolumn_id &&
      scan->by_raster == by_raster) {
    return 0;
  }
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, rastercolumn_id, &names); status != 0)
    return status;
  const std::string sql = std::string("SELECT ") + DB_BAND_SELECT_LIST + " FROM " + names.band +
                          (by_raster ? " WHERE raster_id = :raster_id" : "") +
                          " ORDER BY rasterband_id";
  scan->prepares++;
  scan->rastercolumn_id = rastercolumn_id;
  scan->by_raster = by_raster;
  if (scan->statement.prepare(sql, by_raster ? 1 : 0, DB_BAND_COLUMNS) != 0)
    return -51;
  if (by_raster && scan->statement.bind(":raster_id", &scan->raster_id) != 0)
    return -51;
  return 0;
}

// The first row of a new execution, or the next row, into the record.
int32_t step(DB_INSTANCE *instance, RasterBandScan *scan, bool first, VL_RASBANDINFO *band)
{
  int16_t name_indicator = 0;
  if (db_band_define(scan->statement, band, &name_indicator) != 0)
    return fail(instance, scan);
  const int32_t status = first ? scan->statement.execute_and_fetch() : scan->statement.fetch();
  if (status == kNoData)
    return -4;
  if (status != 0)
    return fail(instance, scan);
  db_band_fetched(band, name_indicator);
  return 0;
}

} // namespace

void db_rasterband_scan_free(DB_INSTANCE *instance)
{
  delete instance->raster_band_scan;
  instance->raster_band_scan = nullptr;
}

extern "C" VL_ERROR_CODE DB_rasterband_first(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                             int32_t raster_id, VL_RASBANDINFO *band)
{
  if (!band)
    return -65;
  band->rastercolumn_id = rastercolumn_id;
  db_clear_vlm_error(instance);
  if (!instance->raster_band_scan) {
    instance->raster_band_scan = new (std::nothrow) RasterBandScan(instance);
    if (!instance->raster_band_scan)
      return -12;
    db_instance_keep_release(instance, DB_PART_RASTER_BAND_SCAN, db_rasterband_scan_free);
  }
  RasterBandScan *scan = instance->raster_band_scan;
  scan->raster_id = raster_id;
  if (int32_t status = prepare(instance, scan, rastercolumn_id, raster_id >= 1); status != 0) {
    if (status == -51 && instance->error.vlm_error == 0)
      dberr(instance, scan->statement.error());
    db_rasterband_scan_free(instance);
    return status;
  }
  return step(instance, scan, true, band);
}

extern "C" VL_ERROR_CODE DB_rasterband_next(DB_INSTANCE *instance, int32_t rastercolumn_id,
                                            VL_RASBANDINFO *band)
{
  if (!band)
    return -65;
  band->rastercolumn_id = rastercolumn_id;
  RasterBandScan *scan = instance->raster_band_scan;
  if (!scan || scan->prepares == 0) {
    dberr(instance, DB_ORA_ERROR{1002, "fetch out of sequence"});
    db_rasterband_scan_free(instance);
    return -51;
  }
  return step(instance, scan, false, band);
}
