// The views of a raster column defined on a view over its base's tables.
#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/table_copy.h"
#include "tables/raster_tables/raster_tables.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbraster_views.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kMissingObject = 942;
constexpr int32_t kNoPrivilege = 1031;

int32_t read_names(DB_INSTANCE *instance, int32_t id, DB_RASTER_TABLE_NAMES *names)
{
  VL_RASCOLINFO record{};
  const int32_t status = DB_rastercolumn_get_info_by_id(instance, nullptr, id, &record);
  if (status != 0 && status != -25)
    return status;
  if (!db_is_raster_record_safe(record))
    return -66;
  *names = db_raster_table_names(record);
  return 0;
}

const std::string *kinds(const DB_RASTER_TABLE_NAMES &names, int32_t i)
{
  const std::string *all[] = {&names.raster, &names.band, &names.block, &names.auxiliary};
  return all[i];
}

std::string unqualified(const std::string &name)
{
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// DROP VIEW: 0, -239, -25 or -51 (recorded).
int32_t drop_view(DB_INSTANCE *instance, const std::string &view)
{
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, "DROP VIEW " + view, DB_EXEC_RESET, &error);
  if (status != 1)
    return status;
  switch (error.code < 0 ? -error.code : error.code) {
  case kMissingObject:
    return -239;
  case kNoPrivilege:
    return -25;
  default:
    VLS_print_vlmerr(instance->log, 0, "S_drop_raster_views Error (%d).\n", error.code);
    dberr(instance, error);
    return -51;
  }
}

void drop_made(DB_INSTANCE *instance, const DB_RASTER_TABLE_NAMES &names, int32_t count)
{
  const VL_ERROR kept = instance->error;
  for (int32_t i = 0; i < count; ++i)
    drop_view(instance, *kinds(names, i));
  instance->error = kept;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rastercolumn_create_views(DB_INSTANCE *instance,
                                                      int32_t rastercolumn_id,
                                                      const char *grant_source,
                                                      int32_t base_rastercolumn_id)
{
  try {
    DB_RASTER_TABLE_NAMES views, tables;
    if (int32_t status = read_names(instance, rastercolumn_id, &views); status != 0)
      return status;
    if (int32_t status = read_names(instance, base_rastercolumn_id, &tables); status != 0)
      return status;
    for (int32_t i = 0; i < 4; ++i) {
      DB_ORA_ERROR error;
      const std::string sql =
          "CREATE VIEW " + *kinds(views, i) + " AS SELECT * FROM " + *kinds(tables, i);
      int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
      if (status == 1) {
        VLS_print_vlmerr(instance->log, 0, "S_create_raster_views Error(%d).\n", error.code);
        dberr(instance, error);
        status = -51;
      } else if (status == 0 && grant_source && grant_source[0]) {
        status = db_table_duplicate_grants(instance, grant_source,
                                           unqualified(*kinds(views, i)).c_str(), 0);
      }
      if (status != 0) {
        drop_made(instance, views, i + 1);
        return status;
      }
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_drop_views(DB_INSTANCE *instance, int32_t rastercolumn_id)
{
  try {
    DB_RASTER_TABLE_NAMES views;
    if (int32_t status = read_names(instance, rastercolumn_id, &views); status != 0)
      return status;
    int32_t first = 0;
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t status = drop_view(instance, *kinds(views, i));
      if (status != 0 && first == 0)
        first = status;
    }
    return first;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
