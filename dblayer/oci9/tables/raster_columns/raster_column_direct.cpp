// Raster column rows written by plain statements, each committed unless a
// user transaction is open.
#include <ctime>
#include <string>
#include <vector>

#include "core/direct_insert.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "tables/raster_columns/raster_column_cache.h"
#include "tables/raster_columns/raster_column_srid.h"
#include "tables/raster_columns/raster_column_values.h"
#include "vlm_dbraster_columns.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr int32_t kConnectionLost = -69;
constexpr int32_t kUniqueKey = 1;

std::string table_name()
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(name);
  return name;
}

// A statement of a direct writer with its log lines (the formats take the
// Oracle number).
struct DirectStatement {
  std::string sql;
  std::vector<DB_PACKAGE_BIND> binds;
  const char *prepare_line;
  const char *bind_format;
  const char *execute_format;
  int32_t unique_key_status; // the result of a unique key violation; 0: none
};

// Prepares, binds and executes the statement, then commits. 0, the
// statement's unique key status, the prepare's status, -69 or -51
// (recorded).
int32_t execute(DB_INSTANCE *instance, const DirectStatement &direct)
{
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = static_cast<int32_t>(direct.binds.size());
  if (int32_t status = db_sda_prepare_stmt(&statement, direct.sql.c_str()); status != 0) {
    db_sda_free(&statement);
    return db_direct_insert_prepare_failed(instance, status, direct.prepare_line);
  }
  int32_t status = 0;
  for (const DB_PACKAGE_BIND &bind : direct.binds) {
    status = db_sda_bind_by_name(&statement, bind.name, bind.value, bind.size, bind.type,
                                 bind.indicator, bind.length);
    if (status != 0)
      break;
  }
  const char *format = direct.bind_format;
  if (status == 0) {
    format = direct.execute_format;
    status = db_sda_execute_stmt(&statement, 1, DB_EXEC_DEFAULT);
  }
  if (status == 0) {
    db_sda_free(&statement);
    return DB_trans_def_commit(instance);
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&statement);
  db_sda_free(&statement);
  if (error.code == kUniqueKey && direct.unique_key_status != 0)
    return direct.unique_key_status;
  VLS_print_vlmerr(instance->log, 0, format, error.code);
  dberr(instance, error);
  return -51;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rastercolumn_def_insert(DB_INSTANCE *instance, VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  if (!record)
    return -65;
  int32_t srid = 0;
  if (record->coordref) {
    if (int32_t status = db_raster_column_srid(instance, record->coordref, 0, &srid); status != 0)
      return status;
  }
  RasterColumnValues values(*record, static_cast<int32_t>(std::time(nullptr)), srid);
  return execute(instance,
                 {"INSERT INTO " + table_name() +
                      " (rastercolumn_id,description,database_name,owner,table_name,raster_column,"
                      "cdate,config_keyword,minimum_id,base_rastercolumn_id,rastercolumn_mask,srid)"
                      "VALUES (:rastercolumn_id,:description,:database_name,:owner,:table_name,:"
                      "raster_column,:cdate,:config_keyword,:minimum_id,:base_rastercolumn_id,:"
                      "rastercolumn_mask,:srid)",
                  values.insert_binds(), "DB_rastercolumn_def_insert OCI oparse error.\n",
                  "DB_rastercolumn_insert_def() OCI error (%d).\n",
                  "DB_rastercolumn_insert_def() OCI Execute error (%d).\n", -194});
}

extern "C" VL_ERROR_CODE DB_rastercolumn_def_delete(DB_INSTANCE *instance, int32_t rastercolumn_id)
{
  db_clear_vlm_error(instance);
  db_rastercolumn_cache_delete(instance, nullptr, rastercolumn_id);
  const std::string sql =
      "DELETE FROM " + table_name() + " WHERE rastercolumn_id = " + std::to_string(rastercolumn_id);
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
  if (ora == 0)
    return DB_trans_def_commit(instance);
  VLS_print_vlmerr(instance->log, 0, "DB_rastercolumn_def_delete Execute error (%d).\n", ora);
  instance->error.ext_error = ora;
  if (ora == 3114 || ora == 1092) {
    instance->error.vlm_error = kConnectionLost;
    return kConnectionLost;
  }
  instance->error.vlm_error = -51;
  DB_trans_def_rollback(instance);
  return -51;
}

extern "C" VL_ERROR_CODE DB_rastercolumn_def_update(DB_INSTANCE *instance,
                                                    const VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  if (!record)
    return -65;
  db_rastercolumn_cache_delete(instance, nullptr, record->rastercolumn_id);
  RasterColumnValues values(*record, 0, 0);
  return execute(instance,
                 {"UPDATE " + table_name() +
                      " SET description = :description, config_keyword = :config_keyword, "
                      "minimum_id = :minimum_id, rastercolumn_mask = :rastercolumn_mask WHERE "
                      "rastercolumn_id = :rastercolumn_id",
                  values.update_binds(), "DB_rastercolumn_def_update OCI oparse error.\n",
                  "DB_rastercolumn_def_update() OCI error (%d).\n",
                  "DB_rastercolumn_def_update() OCI Execute error (%d).\n", 0});
}
