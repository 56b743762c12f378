// The spatial and raster columns among a table's described columns.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "layers/cache/layers_cache_lookup.h"
#include "tables/raster_columns.h"
#include "tables/table_describe.h"
#include "vlm_row.h"

namespace
{

void make_shape(VL_COLUMN_DEF &column)
{
  column.vlm_type = VL_SHAPE_TYPE;
  column.size = 0;
  column.decimal_digits = 0;
}

int32_t bind_text(DB_SDA *statement, const char *name, const char *value)
{
  return db_sda_bind_by_name(statement, name, const_cast<char *>(value),
                             static_cast<int32_t>(std::strlen(value)), SQLT_CHR, nullptr, nullptr);
}

} // namespace

int32_t db_find_spatial_column(DB_INSTANCE *instance, int32_t count, VL_COLUMN_DEF *columns,
                               const char *table, DB_SDA *statement)
{
  char owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  db_parse_table_name(instance, table, instance->user_name, nullptr, owner, name);
  std::vector<int32_t> candidates;
  for (int32_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type != VL_INT32_TYPE)
      continue;
    if (db_is_table_cached(instance, nullptr, owner, name, columns[i].column_name)) {
      make_shape(columns[i]);
      return 0;
    }
    candidates.push_back(i);
  }
  if (candidates.empty())
    return 0;

  std::string sql = "SELECT spatial_column FROM VLM.LAYERS WHERE table_name = :table_name AND "
                    "owner = :owner AND (";
  for (size_t k = 0; k < candidates.size(); ++k)
    sql += " spatial_column = :column" + std::to_string(k + 1) + " OR ";
  sql.resize(sql.size() - 4);
  sql += ")";

  db_sda_free(statement);
  statement->binds_requested = static_cast<int32_t>(candidates.size()) + 2;
  statement->defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(statement, sql.c_str()); status != 0)
    return status;
  int32_t status = bind_text(statement, ":table_name", name);
  if (status == 0)
    status = bind_text(statement, ":owner", owner);
  for (size_t k = 0; status == 0 && k < candidates.size(); ++k) {
    const std::string bind = ":column" + std::to_string(k + 1);
    status = bind_text(statement, bind.c_str(), columns[candidates[k]].column_name);
  }
  char spatial[DB_COLUMN_NAME_SIZE + 1] = {};
  if (status == 0)
    status = db_sda_define_by_pos(statement, 1, spatial, sizeof spatial, SQLT_STR, nullptr, nullptr,
                                  nullptr);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(statement));
    db_sda_free(statement);
    return -51;
  }
  status = db_sda_execute_and_fetch(statement, 1);
  if (status == 1403)
    return 0;
  if (status != 0) {
    dberr(instance, db_sda_oci_error(statement));
    return -51;
  }
  for (int32_t i : candidates) {
    char upper[DB_COLUMN_NAME_SIZE];
    std::snprintf(upper, sizeof upper, "%s", columns[i].column_name);
    UPPERCASE(instance, upper, sizeof upper);
    if (std::strcmp(upper, spatial) == 0)
      make_shape(columns[i]);
  }
  return 0;
}

int32_t db_find_raster_column(DB_INSTANCE *instance, int32_t count, VL_COLUMN_DEF *columns,
                              const char *table)
{
  VL_RASCOLINFO raster_column{};
  if (int32_t status = DB_rastercolumn_get_info_by_name(instance, nullptr, table, nullptr,
                                                        instance->user_name, &raster_column);
      status != 0) {
    return status;
  }
  for (int32_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF &column = columns[i];
    if (column.vlm_type == VL_INT32_TYPE &&
        strcasecmp(column.column_name, raster_column.raster_column) == 0) {
      column.vlm_type = VL_RASTER_TYPE;
      column.size = 0;
      column.decimal_digits = 0;
    }
  }
  return 0;
}
