// Rows of VLM.COLUMN_REGISTRY written through vlm.registry_util, and by
// plain INSERTs while the system tables are set up.
#include <cstdio>
#include <cstring>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/package_call.h"
#include "versions/registry/column_registry.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *delete_block =
    "DECLARE reg_column  vlm.registry_util.registered_column_record_t; BEGIN /* Velmor plsql */ "
    "reg_column.table_name := :table_name; reg_column.owner := :owner; reg_column.column_name "
    ":= :column_name; vlm.registry_util.delete_registered_column (reg_column); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string "
    ":= SQLERRM; END;";

#define VLM_COLUMN_WRITE_BLOCK(procedure)                                                          \
  "DECLARE reg_column  vlm.registry_util.registered_column_record_t; BEGIN /* Velmor plsql */ "    \
  "reg_column.table_name := :table_name; reg_column.owner := :owner; reg_column.column_name := "   \
  ":column_name; reg_column.vlm_type := :vlm_type; reg_column.column_size := :column_size; "       \
  "reg_column.decimal_digits := :decimal_digits; reg_column.description := :description; "         \
  "reg_column.object_flags := :object_flags; reg_column.object_id := :object_id; "                 \
  "vlm.registry_util." procedure " (reg_column); :sql_code := vlm.vlm_util.VL_SUCCESS; "           \
  "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;"

constexpr const char *insert_block = VLM_COLUMN_WRITE_BLOCK("insert_registered_column");
constexpr const char *update_block = VLM_COLUMN_WRITE_BLOCK("update_registered_column");

// One record in bind buffers, with the NULLs its type writes.
struct RowBinds {
  char table_name[160] = {};
  char owner[32] = {};
  char column_name[32] = {};
  int32_t type = 0, size = 0, decimals = 0, flags = 0, object_id = 0;
  char description[65] = {};
  int16_t size_null = 0, decimals_null = 0, object_null = 0, description_null = 0;

  explicit RowBinds(const VL_COLUMNINFO &row)
  {
    std::snprintf(table_name, sizeof table_name, "%.159s", row.table_name);
    std::snprintf(owner, sizeof owner, "%.31s", row.owner);
    std::snprintf(column_name, sizeof column_name, "%.31s", row.column_name);
    std::snprintf(description, sizeof description, "%.63s", row.description);
    type = row.vlm_type;
    size = row.size;
    decimals = row.decimal_digits;
    flags = row.column_flags;
    object_id = row.object_id;
    const ColumnRegistryNulls written = db_column_registry_written(type);
    size_null = written.size ? 0 : -1;
    decimals_null = written.decimals ? 0 : -1;
    object_null = written.object_id ? 0 : -1;
    description_null = description[0] ? 0 : -1;
  }
};

void print_row(DB_INSTANCE *instance, const char *who, const RowBinds &row)
{
  VLS_print_vlmerr(instance->log, 0,
                   "%s() OCI Exec error (%d).\ntable_name       = \"%s\"\nowner            = "
                   "\"%s\"\ncolumn_name      = \"%s\"\nvlm_type         = %d\nsize             = "
                   "%d\ndecimal_digits   = %d\ndescription      = \"%s\"\nobject_flags     = "
                   "%x\nobject_id        = %d\n",
                   who, instance->error.ext_error, row.table_name, row.owner, row.column_name,
                   row.type, row.size, row.decimals, row.description, row.flags, row.object_id);
}

int32_t package_write(DB_INSTANCE *instance, const char *block, const char *procedure,
                      const char *who, const VL_COLUMNINFO &record, bool all_columns)
{
  RowBinds row(record);
  const DB_PACKAGE_BIND binds[] = {
      db_package_text(":table_name", row.table_name),
      db_package_text(":owner", row.owner),
      db_package_text(":column_name", row.column_name),
      db_package_integer(":vlm_type", &row.type),
      db_package_integer(":column_size", &row.size, &row.size_null),
      db_package_integer(":decimal_digits", &row.decimals, &row.decimals_null),
      db_package_text(":description", row.description, &row.description_null),
      db_package_integer(":object_flags", &row.flags),
      db_package_integer(":object_id", &row.object_id, &row.object_null),
  };
  char message[96];
  std::snprintf(message, sizeof message, "Error executing stored procedure vlm.registry_util.%s",
                procedure);
  const int32_t status = db_package_call(instance, block, binds, all_columns ? 9 : 3, message, who);
  if (status == -51 && instance->error.ext_error != 0) {
    if (instance->error.ext_error == 3114 || instance->error.ext_error == 1092) {
      instance->error.vlm_error = -69;
      return -69;
    }
    if (all_columns) {
      print_row(instance, who, row);
    } else {
      VLS_print_vlmerr(instance->log, 0,
                       "%s() OCI Exec error (%d).\ntable_name       = \"%s\"\nowner            = "
                       "\"%s\"\ncolumn_name      = \"%s\"\n",
                       who, instance->error.ext_error, row.table_name, row.owner, row.column_name);
    }
  }
  return status;
}

int32_t commit(DB_INSTANCE *instance)
{
  if (db_transaction_commit(instance) != 0) {
    dberr(instance, db_oci_get_trans_error(instance));
    return -51;
  }
  return 0;
}

} // namespace

ColumnRegistryNulls db_column_registry_written(int32_t type)
{
  switch (type) {
  case 1:
  case 2:
  case 5:
  case 7:
  case 11:
  case 12:
  case 14:
    return {true, false, false};
  case 3:
  case 4:
    return {true, true, false};
  case 6:
  case 10:
  case 13:
  case 15:
    return {false, false, false};
  case 8:
  case 9:
    return {false, false, true};
  default:
    return {true, true, true};
  }
}

extern "C" VL_ERROR_CODE DB_column_registry_def_delete(DB_INSTANCE *instance,
                                                       const VL_COLUMNINFO *column)
{
  const int32_t status = package_write(instance, delete_block, "delete_registered_column",
                                       "DB_column_registry_def_delete", *column, false);
  return status != 0 ? status : commit(instance);
}

extern "C" VL_ERROR_CODE DB_column_registry_def_insert(DB_INSTANCE *instance,
                                                       const VL_COLUMNINFO *columns, int16_t count)
{
  for (int16_t i = 0; i < count; ++i) {
    if (int32_t status = package_write(instance, insert_block, "insert_registered_column",
                                       "DB_column_registry_def_insert", columns[i], true);
        status != 0) {
      return status;
    }
  }
  return commit(instance);
}

extern "C" VL_ERROR_CODE DB_column_registry_def_update(DB_INSTANCE *instance,
                                                       const VL_COLUMNINFO *column)
{
  const int32_t status = package_write(instance, update_block, "update_registered_column",
                                       "DB_column_registry_def_update", *column, true);
  return status != 0 ? status : commit(instance);
}

extern "C" VL_ERROR_CODE DB_column_registry_def_direct_insert(DB_INSTANCE *instance,
                                                              const VL_COLUMNINFO *columns,
                                                              int16_t count)
{
  constexpr const char *sql =
      "INSERT INTO VLM.column_registry (table_name,                                owner,      "
      "                          column_name,                                vlm_type,         "
      "                       column_size,                                decimal_digits,      "
      "                          description,                                object_flags,     "
      "                           object_id)                       VALUES (:table_name,        "
      "                       :owner,                               :column_name,              "
      "                 :vlm_type,                               :column_size,                 "
      "              :decimal_digits,                               :description,              "
      "                 :object_flags,                               :object_id)";
  if (count < 1)
    return commit(instance);
  RowBinds row(columns[0]);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  if (status != 0) {
    if (instance->error.ext_error == 3114 || instance->error.ext_error == 1092) {
      instance->error.vlm_error = -69;
      status = -69;
    } else {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_column_registry_def_direct_insert OCI oparse error.\n");
    }
    db_sda_free(&sda);
    return status;
  }
  struct Bind {
    const char *name;
    void *value;
    int32_t size;
    uint16_t type;
    int16_t *indicator;
    uint16_t *length;
  };
  const Bind binds[] = {
      {":table_name", row.table_name, sizeof row.table_name, SQLT_STR, nullptr, nullptr},
      {":owner", row.owner, sizeof row.owner, SQLT_STR, nullptr, nullptr},
      {":column_name", row.column_name, sizeof row.column_name, SQLT_STR, nullptr, nullptr},
      {":vlm_type", &row.type, sizeof row.type, SQLT_INT, nullptr, nullptr},
      {":column_size", &row.size, sizeof row.size, SQLT_INT, &row.size_null, nullptr},
      {":decimal_digits", &row.decimals, sizeof row.decimals, SQLT_INT, &row.decimals_null,
       nullptr},
      {":description", row.description, sizeof row.description, SQLT_STR, &row.description_null,
       nullptr},
      {":object_flags", &row.flags, sizeof row.flags, SQLT_INT, nullptr, nullptr},
      {":object_id", &row.object_id, sizeof row.object_id, SQLT_INT, &row.object_null, nullptr},
  };
  for (const Bind &bind : binds) {
    if (db_sda_bind_by_name(&sda, bind.name, bind.value, bind.size, bind.type, bind.indicator,
                            bind.length) != 0) {
      VLS_print_vlmerr(instance->log, 0, "Error in binding %s\n", bind.name);
      dberr(instance, db_sda_oci_error(&sda));
      db_sda_free(&sda);
      return -51;
    }
  }
  for (int16_t i = 0; i < count; ++i) {
    row = RowBinds(columns[i]);
    if (db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) < 0) {
      dberr(instance, db_sda_oci_error(&sda));
      print_row(instance, "DB_column_registry_def_direct_insert", row);
      db_sda_free(&sda);
      return -51;
    }
  }
  db_sda_free(&sda);
  return commit(instance);
}
