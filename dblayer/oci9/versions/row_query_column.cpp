// The column by which the rows of a registered table are found in queries.
#include <cstdio>
#include <cstdlib>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "tables/raster_columns.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbversions.h"
#include "vlm_row.h"

namespace
{

constexpr int32_t kNumberDigits = 38;

void copy_name(char *column, const char *name)
{
  std::snprintf(column, DB_COLUMN_NAME_SIZE, "%s", name);
}

// A user-maintained row-id column serves when it holds integers.
int32_t row_id_holds_integers(DB_INSTANCE *instance, const VL_REGINFO *registration,
                              const char *table, bool *integers)
{
  *integers = false;
  const char *names[] = {registration->rowid_column};
  VL_COLUMN_DEF *columns = nullptr;
  if (int32_t status = db_table_get_column_defs_from_dbms(instance, nullptr, table, registration, 1,
                                                          names, &columns, nullptr);
      status != 0) {
    return status;
  }
  const VL_COLUMN_DEF &c = columns[0];
  *integers = c.vlm_type == VL_INT16_TYPE || c.vlm_type == VL_INT32_TYPE ||
              (c.vlm_type == VL_FLOAT64_TYPE && c.size == kNumberDigits);
  std::free(columns);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_get_row_query_column(DB_INSTANCE *instance,
                                                                  const VL_REGINFO *registration,
                                                                  char *column)
{
  column[0] = '\0';
  const int32_t flags = registration->flags;
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  char table[DB_QUALIFIED_NAME_SIZE] = {};
  db_make_user_table_name(registration, table);
  if (flags & (DB_REG_ROW_ID | DB_REG_SYSTEM_ROW_ID)) {
    if (!db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE))
      return -66;
    if (flags & DB_REG_SYSTEM_ROW_ID) {
      copy_name(column, registration->rowid_column);
      return 0;
    }
    bool integers = false;
    if (int32_t status = row_id_holds_integers(instance, registration, table, &integers);
        status != 0) {
      return status;
    }
    if (integers) {
      copy_name(column, registration->rowid_column);
      return 0;
    }
  }
  if (flags & DB_REG_LAYER) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(instance, nullptr, table, nullptr,
                                                         instance->user_name, &layer);
        status != 0) {
      return status;
    }
    copy_name(column, layer->spatial_column);
    return 0;
  }
  if (flags & DB_REG_RASTER) {
    VL_RASCOLINFO raster{};
    if (int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, table, nullptr,
                                                          instance->user_name, &raster);
        status != 0) {
      return status;
    }
    copy_name(column, raster.raster_column);
    return 0;
  }
  return -186;
}
