// Raster column rows written through vlm.rastercolumns_util, inside the
// caller's transaction.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "tables/raster_columns/raster_column_cache.h"
#include "tables/raster_columns/raster_column_srid.h"
#include "tables/raster_columns/raster_column_values.h"
#include "vlm_dbraster_columns.h"

namespace
{

constexpr const char *kInsertBlock =
    "DECLARE rastercolumn  vlm.rastercolumns_util.rastercolumn_record_t; BEGIN /* Velmor plsql */ "
    "rastercolumn.rastercolumn_id := :rastercolumn_id; rastercolumn.description := :description; "
    "rastercolumn.database_name := :database_name; rastercolumn.owner := :owner; "
    "rastercolumn.table_name := :table_name; rastercolumn.raster_column := :raster_column; "
    "rastercolumn.cdate := :cdate; rastercolumn.config_keyword := :config_keyword; "
    "rastercolumn.minimum_id := :minimum_id; rastercolumn.base_rastercolumn_id := "
    ":base_rastercolumn_id; rastercolumn.rastercolumn_mask := :rastercolumn_mask; "
    "rastercolumn.srid := :srid; vlm.rastercolumns_util.insert_rastercolumn (rastercolumn); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";
constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.rastercolumns_util.delete_rastercolumn (:rastercolumn_id); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";
constexpr const char *kUpdateBlock =
    "DECLARE rastercolumn  vlm.rastercolumns_util.rastercolumn_record_t; BEGIN /* Velmor plsql */ "
    "rastercolumn.rastercolumn_id := :rastercolumn_id; rastercolumn.description := :description; "
    "rastercolumn.config_keyword := :config_keyword; rastercolumn.minimum_id := :minimum_id; "
    "rastercolumn.rastercolumn_mask := :rastercolumn_mask; "
    "vlm.rastercolumns_util.update_rastercolumn (rastercolumn); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kReferenceTextBlock =
    "BEGIN /* Velmor plsql */ vlm.rastercolumns_util.update_spatial_references (:rastercolumn_id, "
    ":srtext); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kReferenceIdBlock =
    "BEGIN /* Velmor plsql */ vlm.rastercolumns_util.update_rastercolumn_srid (:rastercolumn_id, "
    ":srid); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := "
    "SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kRenameBlock =
    "BEGIN /* Velmor plsql */ vlm.rastercolumns_util.rename_rastercolumn (:table_name, :id); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

int32_t call(DB_INSTANCE *instance, const char *block, std::vector<DB_PACKAGE_BIND> binds,
             const char *procedure)
{
  const std::string message = std::string("Error executing stored procedure ") + procedure;
  return db_package_call(instance, block, binds.data(), static_cast<int32_t>(binds.size()),
                         message.c_str());
}

// How many raster columns and layers share the raster column's spatial
// reference (0 when it has none). 0; -51 (recorded).
int32_t count_reference_users(DB_INSTANCE *instance, int32_t id, int32_t *users)
{
  char columns[DB_QUALIFIED_NAME_SIZE], layers[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(columns);
  db_make_layer_table_name(layers);
  const std::string sql =
      std::string("SELECT COUNT (DISTINCT a.rastercolumn_id) + COUNT (DISTINCT b.layer_id) FROM ") +
      columns + " a, " + layers + " b WHERE a.srid = b.srid (+) AND a.srid = (SELECT srid FROM " +
      columns + " WHERE rastercolumn_id = :rastercolumn_id)";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0) {
    *users = 0;
    status = db_sda_bind_by_name(&statement, ":rastercolumn_id", &id, sizeof id, SQLT_INT, nullptr,
                                 nullptr);
    if (status == 0)
      status = db_sda_define_by_pos(&statement, 1, users, sizeof *users, SQLT_INT, nullptr, nullptr,
                                    nullptr);
    if (status == 0)
      status = db_sda_execute_and_fetch(&statement, 1);
    if (status == 24347 || status == 1403)
      status = 0;
    if (status != 0) {
      dberr(instance, db_sda_oci_error(&statement));
      status = -51;
    }
  }
  db_sda_free(&statement);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_sp_rastercolumn_def_insert(DB_INSTANCE *instance, VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  if (!record)
    return -65;
  int32_t srid = 0;
  if (record->coordref) {
    if (int32_t status = db_raster_column_srid(instance, record->coordref, 1, &srid); status != 0)
      return status;
  }
  RasterColumnValues values(*record, static_cast<int32_t>(std::time(nullptr)), srid);
  return call(instance, kInsertBlock, values.insert_binds(),
              "vlm.rastercolumns_util.insert_rastercolumn");
}

extern "C" VL_ERROR_CODE DB_sp_rastercolumn_def_delete(DB_INSTANCE *instance,
                                                       int32_t rastercolumn_id)
{
  db_clear_vlm_error(instance);
  db_rastercolumn_cache_delete(instance, nullptr, rastercolumn_id);
  return call(instance, kDeleteBlock, {db_package_integer(":rastercolumn_id", &rastercolumn_id)},
              "vlm.rastercolumns_util.delete_rastercolumn");
}

// The spatial reference of a raster column used by no one else is changed
// in place; one that is shared, or none, gives way to the row of the new
// coordinate reference.
extern "C" VL_ERROR_CODE DB_sp_rastercolumn_def_update(DB_INSTANCE *instance, VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  if (!record)
    return -65;
  RasterColumnValues values(*record, 0, 0);
  if (int32_t status = call(instance, kUpdateBlock, values.update_binds(),
                            "vlm.rastercolumns_util.update_rastercolumn");
      status != 0 || !record->coordref) {
    return status;
  }
  int32_t id = record->rastercolumn_id;
  int32_t users = 0;
  if (int32_t status = count_reference_users(instance, id, &users); status != 0)
    return status;
  if (users == 1) {
    char empty[1] = "";
    char *text = record->coordref->text ? record->coordref->text : empty;
    return call(instance, kReferenceTextBlock,
                {db_package_integer(":rastercolumn_id", &id), db_package_text(":srtext", text)},
                "vlm.rastercolumns_util.update_spatial_references");
  }
  int32_t srid = 0;
  if (int32_t status = db_raster_column_srid(instance, record->coordref, 1, &srid); status != 0)
    return status;
  return call(instance, kReferenceIdBlock,
              {db_package_integer(":rastercolumn_id", &id), db_package_integer(":srid", &srid)},
              "vlm.rastercolumns_util.update_rastercolumn_srid");
}

extern "C" VL_ERROR_CODE DB_sp_rastercolumn_def_rename(DB_INSTANCE *instance,
                                                       int32_t rastercolumn_id, const char *table)
{
  db_clear_vlm_error(instance);
  if (!table || !*table)
    return -65;
  char name[DB_TABLE_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", table);
  return call(instance, kRenameBlock,
              {db_package_text(":table_name", name), db_package_integer(":id", &rastercolumn_id)},
              "vlm.rastercolumns_util.rename_rastercolumn\n");
}
