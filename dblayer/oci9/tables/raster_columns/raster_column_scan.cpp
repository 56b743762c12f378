#include "tables/raster_columns/raster_column_scan.h"

#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "tables/raster_columns/raster_column_access.h"
#include "tables/raster_columns/raster_column_row.h"
#include "vlm_dbraster_columns.h"

struct RasterColumnScan {
  DB_SDA statement;
  RasterColumnRow row;
};

namespace
{

std::string scan_text()
{
  char columns[DB_QUALIFIED_NAME_SIZE], references[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(columns);
  db_make_srid_table_name(references);
  return std::string(DB_RASTER_COLUMN_SELECT) + " FROM " + columns + " rc, " + references +
         " sr WHERE rc.srid = sr.srid (+) ORDER BY rastercolumn_id";
}

int32_t prepare(DB_INSTANCE *instance, RasterColumnScan *scan)
{
  db_sda_init(instance, &scan->statement);
  scan->statement.defines_requested = 20;
  if (int32_t status = db_sda_prepare_stmt(&scan->statement, scan_text().c_str()); status != 0)
    return status;
  if (db_raster_column_row_define(&scan->statement, &scan->row) != 0)
    return -51;
  return 0;
}

// The first row (executing the prepared scan) or the next one into the
// record, with the current user's privileges.
int32_t step(DB_INSTANCE *instance, bool first, VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  RasterColumnScan *scan = instance->raster_column_scan;
  if (!scan)
    return -4;
  scan->row = RasterColumnRow{};
  const int32_t status =
      first ? db_sda_execute_and_fetch(&scan->statement, 1) : db_sda_fetch(&scan->statement, 1);
  if (status == 1403)
    return -4;
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&scan->statement));
    db_rastercolumn_scan_free(instance);
    return -51;
  }
  RasterColumnRead read;
  db_raster_column_row_copy(scan->row, &read.record);
  db_raster_column_record_copy(read.record, record);
  return db_rastercolumn_get_access(instance, instance->user_name, record);
}

} // namespace

void db_rastercolumn_scan_free(DB_INSTANCE *instance)
{
  if (RasterColumnScan *scan = instance->raster_column_scan) {
    db_sda_free(&scan->statement);
    delete scan;
    instance->raster_column_scan = nullptr;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_first(DB_INSTANCE *instance, VL_RASCOLINFO *record)
{
  if (!record)
    return -65;
  if (!instance->raster_column_scan) {
    auto *scan = new (std::nothrow) RasterColumnScan{};
    if (!scan)
      return -12;
    instance->raster_column_scan = scan;
    db_instance_keep_release(instance, DB_PART_RASTER_COLUMN_SCAN, db_rastercolumn_scan_free);
    if (int32_t status = prepare(instance, scan); status != 0) {
      if (status == -51 && instance->error.vlm_error == 0)
        dberr(instance, db_sda_oci_error(&scan->statement));
      db_rastercolumn_scan_free(instance);
      return status;
    }
  }
  return step(instance, true, record);
}

extern "C" VL_ERROR_CODE DB_rastercolumn_next(DB_INSTANCE *instance, VL_RASCOLINFO *record)
{
  if (!record)
    return -65;
  return step(instance, false, record);
}
