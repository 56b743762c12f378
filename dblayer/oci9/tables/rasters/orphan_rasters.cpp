// Rasters that no row holds any more, found and deleted one by one.
#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "logfiles/id_tables.h"
#include "tables/raster_columns.h"
#include "tables/rasters/raster_logfiles.h"
#include "tables/rasters/raster_names.h"
#include "tables/rasters/raster_statement.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kNoData = 1403;

// The tables and column an orphan select names.
struct OrphanTables {
  std::string raster, business, adds, column;
};

int32_t tables_of(DB_INSTANCE *instance, const VL_REGINFO *registration,
                  const VL_RASCOLINFO *raster_column, OrphanTables *tables)
{
  if (!registration || !raster_column)
    return -65;
  if (!db_is_plain_identifier(raster_column->raster_column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(registration->table_name, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  DB_RASTER_TABLE_NAMES names;
  if (int32_t status = db_raster_names_by_id(instance, raster_column->rastercolumn_id, &names);
      status != 0) {
    return status;
  }
  char business[DB_QUALIFIED_NAME_SIZE], adds[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, business);
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  *tables = {names.raster, business, adds, raster_column->raster_column};
  return 0;
}

// "NOT EXISTS (SELECT column FROM table WHERE table.column = raster.raster_id)"
std::string not_held_by(const OrphanTables &t, const std::string &table)
{
  return "NOT EXISTS (SELECT " + t.column + " FROM " + table + " WHERE " + table + "." + t.column +
         " = " + t.raster + ".raster_id)";
}

// Runs the select of orphan ids and deletes each raster it gives.
int32_t delete_selected(DB_INSTANCE *instance, int32_t rastercolumn_id, const std::string &sql,
                        int32_t *data_id)
{
  RasterStatement select(instance);
  int32_t raster_id = 0;
  int32_t status = select.prepare(sql, data_id ? 1 : 0, 1);
  if (status == 0 && data_id)
    status = select.bind(":logfile_data_id", data_id);
  if (status == 0)
    status = select.define(1, &raster_id);
  if (status != 0)
    return select.fail();
  for (status = select.execute_and_fetch(); status == 0; status = select.fetch()) {
    if (int32_t deleted = DB_raster_def_delete(instance, rastercolumn_id, raster_id); deleted != 0)
      return deleted;
  }
  return status == kNoData ? 0 : select.fail();
}

} // namespace

int32_t db_rastercolumn_delete_orphan_rasters(DB_INSTANCE *instance,
                                              const VL_REGINFO *registration,
                                              const VL_RASCOLINFO *raster_column,
                                              int32_t with_adds)
{
  OrphanTables t;
  if (int32_t status = tables_of(instance, registration, raster_column, &t); status != 0)
    return status;
  std::string sql = "SELECT raster_id FROM " + t.raster + " WHERE   " + not_held_by(t, t.business);
  if (with_adds)
    sql += " AND   " + not_held_by(t, t.adds);
  return delete_selected(instance, raster_column->rastercolumn_id, sql, nullptr);
}

int32_t db_rastercolumn_delete_orphan_rasters_by_log(DB_INSTANCE *instance,
                                                     const VL_REGINFO *registration,
                                                     const VL_RASCOLINFO *raster_column,
                                                     const VL_LOGINFO *logfile)
{
  if (!logfile)
    return -65;
  OrphanTables t;
  if (int32_t status = tables_of(instance, registration, raster_column, &t); status != 0)
    return status;
  char ids[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, logfile, instance->user_name, ids);
  if (!db_is_plain_object_name(ids))
    return -66;
  const bool by_data_id = db_log_has_data_id_column(*logfile);
  int32_t data_id = logfile->logfile_data_id;
  const std::string sql = "SELECT raster_id FROM " + t.raster +
                          " WHERE raster_id IN (SELECT vlm_row_id FROM " + ids + " " +
                          (by_data_id ? " WHERE logfile_data_id = :logfile_data_id" : "") +
                          " ) AND " + not_held_by(t, t.business) + " AND " +
                          not_held_by(t, t.adds);
  return delete_selected(instance, raster_column->rastercolumn_id, sql,
                         by_data_id ? &data_id : nullptr);
}
