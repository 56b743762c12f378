#include "tables/rasters/band_object_rows.h"

#include <string>

#include "vlm_errlog.h"

namespace
{

constexpr int32_t kUniqueKey = 1;

} // namespace

int32_t db_band_object_store(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names,
                             int32_t rasterband_id, int32_t type, const void *bytes,
                             int32_t length, const char *error_line)
{
  RasterStatement statement(instance);
  int32_t band_id = rasterband_id, object_type = type;
  int32_t status = statement.prepare(
      "MERGE INTO " + names.auxiliary +
          " a USING (SELECT :rasterband_id rasterband_id, :type type, :object object FROM DUAL) "
          "s ON (a.rasterband_id = s.rasterband_id AND a.type = s.type) WHEN MATCHED THEN "
          "UPDATE SET object = s.object WHEN NOT MATCHED THEN INSERT (rasterband_id, type, "
          "object) VALUES (s.rasterband_id, s.type, s.object)",
      3, 0);
  if (status == 0)
    status = statement.bind(":rasterband_id", &band_id);
  if (status == 0)
    status = statement.bind(":type", &object_type);
  if (status == 0)
    status = statement.bind_bytes(":object", const_cast<void *>(bytes), length);
  if (status == 0)
    status = statement.execute();
  // A row another connection inserted meanwhile is there now: update it.
  if (status != 0 && statement.error().code == kUniqueKey)
    status = statement.execute();
  return status == 0 ? 0 : statement.fail(error_line);
}

int32_t db_band_object_select(RasterStatement &statement, const DB_RASTER_TABLE_NAMES &names,
                              int32_t *rasterband_id, int32_t *type)
{
  int32_t status = statement.prepare("SELECT object FROM " + names.auxiliary +
                                         " WHERE rasterband_id = :rasterband_id AND type = :type",
                                     2, 1);
  if (status == 0)
    status = statement.bind(":rasterband_id", rasterband_id);
  if (status == 0)
    status = statement.bind(":type", type);
  return status;
}
