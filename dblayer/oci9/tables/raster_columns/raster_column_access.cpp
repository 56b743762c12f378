#include "tables/raster_columns/raster_column_access.h"

#include <strings.h>

#include <string>

#include "core/names/object_names.h"
#include "vlm_dbtable_access.h"
#include "vlm_dbtables.h"

namespace
{
constexpr int32_t kAll =
    DB_PRIVILEGE_SELECT | DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE;
}

int32_t db_rastercolumn_get_access(DB_INSTANCE *instance, const char *user,
                                   VL_RASCOLINFO *raster_column)
{
  raster_column->privileges = 0;
  if (strcasecmp(user, raster_column->owner) == 0) {
    raster_column->privileges = kAll;
    return 0;
  }
  const std::string business = std::string(raster_column->owner) + "." + raster_column->table_name;
  char blocks[DB_QUALIFIED_NAME_SIZE];
  db_get_block_table_name(raster_column, blocks);
  int32_t on_business = 0, on_blocks = 0;
  if (int32_t status = DB_table_get_permissions(instance, user, business.c_str(), &on_business);
      status != 0) {
    return status;
  }
  if (int32_t status = DB_table_get_permissions(instance, user, blocks, &on_blocks); status != 0)
    return status;
  raster_column->privileges = on_business & on_blocks;
  return (raster_column->privileges & DB_PRIVILEGE_SELECT) ? 0 : -25;
}
