// The raster column on the business table: its checks, its addition with
// index and trigger, and setting it to NULL.
#include <strings.h>

#include <cstdio>
#include <new>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/names/upper_case.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/raster_tables/raster_tables.h"
#include "vlm_dbraster_tables.h"
#include "vlm_row.h"

namespace
{

std::string qualified(const VL_RASCOLINFO &record)
{
  return std::string(record.owner) + "." + record.table_name;
}

std::string adds_table(const VL_RASCOLINFO &record, const VL_REGINFO &registration)
{
  return std::string(record.owner) + ".A" + std::to_string(registration.reg_id);
}

// The raster column's existing type: 0 when it is missing or a nullable
// integer.
int32_t check_existing_column(DB_INSTANCE *instance, const VL_RASCOLINFO &record)
{
  const std::string sql = std::string("SELECT ") + record.raster_column + " FROM " + record.owner +
                          "." + record.table_name;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  DB_PARAM_DESC param{};
  if (status == 0)
    status = db_sda_describe_params(&sda, &param, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    db_sda_free(&sda);
    if (error.code == 904)
      return 0; // the column will be added
    if (error.code == 942)
      return -37;
    if (status > 0) {
      dberr(instance, error);
      return -51;
    }
    return status;
  }
  db_sda_free(&sda);
  VL_COLUMN_DEF column{};
  int32_t fetch_size = 0, fetch_type = 0;
  if (db_map_dbms_to_vlm_type(instance, record.raster_column, param.data_type, param.data_size,
                              param.precision, param.scale, param.nullable, param.charset_form,
                              &column, &fetch_size, &fetch_type) != 0 ||
      column.vlm_type != VL_INT32_TYPE) {
    return -114;
  }
  return param.nullable ? 0 : -26;
}

// ALTER TABLE ADD of the integer column; an existing column is success.
int32_t add_column(DB_INSTANCE *instance, const std::string &table, const char *column,
                   const char *log_text)
{
  const std::string sql = "ALTER TABLE " + table + " ADD (" + column + " INTEGER DEFAULT NULL)";
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
  if (status != 1 || error.code == 1430)
    return status == 1 ? 0 : status;
  VLS_print_vlmerr(instance->log, 0, log_text, error.code);
  if (error.code == 942)
    return -25;
  dberr(instance, error);
  return -51;
}

// How many rows already hold a value in the column (of either table).
int32_t count_values(DB_INSTANCE *instance, const VL_RASCOLINFO &record,
                     const VL_REGINFO *registration, uint32_t &count)
{
  const std::string c = record.raster_column;
  const std::string table = qualified(record);
  std::string sql = "SELECT COUNT(*) FROM " + table + " WHERE " + c + " IS NOT NULL";
  if (db_is_multiversioned(registration)) {
    sql = "SELECT COUNT(*) FROM   (SELECT " + c + " FROM " + adds_table(record, *registration) +
          " WHERE " + c + " IS NOT NULL   UNION   SELECT " + c + " FROM " + table + " WHERE " + c +
          " IS NOT NULL)";
  }
  count = 0;
  int32_t ora = 0;
  const int32_t status = db_select_uint32(instance, sql.c_str(), &count, nullptr, &ora);
  if (status == 0)
    return 0;
  if (ora == 1403 || ora == 904) {
    db_clear_vlm_error(instance);
    count = 0;
    return 0;
  }
  db_commit_ddlsql(instance);
  return -51;
}

} // namespace

extern "C" VL_ERROR_CODE DB_rastercolumn_verify_table(DB_INSTANCE *instance, VL_RASCOLINFO *record)
{
  db_clear_vlm_error(instance);
  if (!record)
    return -65;
  char user[DB_OWNER_NAME_SIZE + 2] = {};
  if (int32_t status = DB_instance_get_current_user(instance, user); status != 0)
    return status;
  char owner[DB_OWNER_NAME_SIZE] = {}, table[DB_TABLE_NAME_SIZE] = {};
  db_parse_table_name(instance, record->table_name, user, nullptr, owner, table);
  if (strcasecmp(owner, user) != 0)
    return -96;
  if (record->owner[0] == '\0') {
    std::snprintf(record->owner, sizeof record->owner, "%s", user);
  } else {
    UPPERCASE(instance, record->owner, sizeof record->owner);
    if (strcasecmp(record->owner, user) != 0)
      return -96;
  }
  char column[sizeof record->raster_column];
  std::snprintf(column, sizeof column, "%s", record->raster_column);
  UPPERCASE(instance, column, sizeof column);
  if (strcasecmp(column, table) == 0)
    return -193;
  std::snprintf(record->table_name, sizeof record->table_name, "%s", table);
  if (!db_is_raster_record_safe(*record))
    return -66;
  try {
    return check_existing_column(instance, *record);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_alter_user_table(DB_INSTANCE *instance,
                                                          const VL_RASCOLINFO *record,
                                                          const VL_REGINFO *registration)
{
  db_clear_vlm_error(instance);
  if (!record || !db_is_raster_record_safe(*record) || record->owner[0] == '\0')
    return -66;
  try {
    const std::string table = qualified(*record);
    const bool versioned = db_is_multiversioned(registration);
    uint32_t count = 0;
    if (int32_t status = count_values(instance, *record, registration, count); status != 0)
      return status;
    if (count > 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_rastercolumn_alter_user_table() Invalid raster column (%s.%s).\nColumn "
                       "must be NULL before spatially enabling it.\n",
                       table.c_str(), record->raster_column);
      return -193;
    }
    if (int32_t status =
            add_column(instance, table, record->raster_column,
                       "DB_rastercolumn_alter_spatial_table() Error executing SQL (%d).\n");
        status != 0) {
      return status;
    }
    if (versioned) {
      if (int32_t status =
              add_column(instance, adds_table(*record, *registration), record->raster_column,
                         "DB_alter_spatial_table() Error executing SQL (%d).\n");
          status != 0) {
        return status;
      }
    } else if (int32_t status = DB_rastercolumn_create_user_trigger(instance, record);
               status != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_rastercolumn_alter_user_table() Error creating trigger (%d).\n", status);
      return status;
    }
    DB_TABLE_STORAGE storage;
    if (int32_t status = db_read_keyword_storage(instance, record->config_keyword, &storage);
        status != 0) {
      return status;
    }
    const DB_RASTER_TABLE_NAMES names = db_raster_table_names(*record);
    const char *business = storage.clause("B_INDEX_RASTER");
    std::string sql = "CREATE UNIQUE INDEX " + names.column_index + " on " + table + " (" +
                      record->raster_column + ") " + (business ? business : "");
    if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET); status != 0)
      return -51;
    if (versioned) {
      const char *adds = storage.clause("A_INDEX_RASTER");
      sql = "CREATE  INDEX " + names.column_index + "_a on " + adds_table(*record, *registration) +
            " (" + record->raster_column + ") " + (adds ? adds : "");
      if (db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET) != 0)
        return -51;
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_rastercolumn_set_null(DB_INSTANCE *instance,
                                                  const VL_RASCOLINFO *record,
                                                  const VL_REGINFO *registration)
{
  if (!record || !db_is_raster_record_safe(*record) || record->owner[0] == '\0')
    return -66;
  try {
    std::string tables[] = {qualified(*record), {}};
    if (db_is_multiversioned(registration))
      tables[1] = adds_table(*record, *registration);
    for (const std::string &table : tables) {
      if (table.empty())
        continue;
      const std::string sql = "UPDATE " + table + " SET " + record->raster_column + " = NULL";
      DB_ORA_ERROR error;
      const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_COMMIT, &error);
      if (status == 0)
        continue;
      if (status != 1)
        return status;
      VLS_print_vlmerr(instance->log, 0, "DB_rastercolumn_set_null() Error executing SQL (%d).\n",
                       error.code);
      if (error.code == 1031)
        return -25;
      if (error.code == 942)
        return -37;
      dberr(instance, error);
      return -51;
    }
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
