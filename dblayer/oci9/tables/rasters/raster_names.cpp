#include "tables/rasters/raster_names.h"

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "vlm_dbraster_columns.h"

int32_t db_raster_names_by_id(DB_INSTANCE *instance, int32_t rastercolumn_id,
                              DB_RASTER_TABLE_NAMES *names)
{
  const VL_ERROR kept = instance->error;
  VL_RASCOLINFO record{};
  const int32_t status = DB_rastercolumn_get_info_by_id(instance, nullptr, rastercolumn_id, &record);
  instance->error = kept;
  if (status != 0 && status != -25)
    record.owner[0] = '\0';
  if (record.owner[0] && !db_is_plain_identifier(record.owner, DB_OWNER_NAME_SIZE))
    return -66;
  record.rastercolumn_id = rastercolumn_id;
  *names = db_raster_table_names(record);
  return 0;
}

int32_t db_raster_max_id(DB_INSTANCE *instance, const char *column, const std::string &table,
                         uint32_t *id, int32_t *ora)
{
  int16_t indicator = 0;
  const std::string sql = std::string("SELECT MAX(") + column + ") FROM " + table;
  const int32_t status = db_select_uint32(instance, sql.c_str(), id, &indicator, ora);
  if (status == 0 && indicator == -1)
    *id = 0;
  return status;
}
