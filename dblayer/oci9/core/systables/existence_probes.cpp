#include "core/systables/existence_probes.h"

#include <cstdlib>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_dbstream.h"

int32_t S_instance_object_exists(DB_INSTANCE *instance, const char *column, const char *object)
{
  db_clear_vlm_error(instance);
  const std::string sql = std::string("SELECT ") + column + " FROM " + object;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 0, DB_EXEC_DESCRIBE_ONLY);
  DB_ORA_ERROR error{};
  if (status != 0)
    error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  if (status == 0)
    return 0;
  switch (error.code) {
  case 942:
    return -37;
  case 904:
    return -38;
  case 8002:
    db_clear_vlm_error(instance);
    return 0;
  default:
    dberr(instance, error);
    return -51;
  }
}

int32_t S_instance_column_exists(DB_INSTANCE *instance, const char *column, const char *table)
{
  const std::string sql = std::string("SELECT ") + column + " FROM " + table;
  DB_STREAM stream{};
  stream.instance = instance;
  int32_t status = DB_stream_prepare_sql(&stream, sql.c_str(), 1);
  if (status == 0)
    status = db_sda_execute_stmt(&stream.attribute, 0, DB_EXEC_DEFAULT);
  db_sda_free(&stream.attribute);
  return status;
}

int32_t S_instance_describe_column(DB_INSTANCE *instance, const char *sql, VL_COLUMN_DEF *column)
{
  DB_STREAM stream{};
  stream.instance = instance;
  int32_t status = DB_stream_prepare_sql(&stream, sql, 1);
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t *sizes = nullptr;
  int32_t *types = nullptr;
  if (status == 0)
    status =
        db_describe_select(instance, nullptr, &stream.attribute, &count, &columns, &sizes, &types);
  db_sda_free(&stream.attribute);
  if (status == 0 && count > 0)
    *column = columns[0];
  std::free(columns);
  std::free(sizes);
  std::free(types);
  return status;
}

void S_instance_setup_hint(const char *object, VLS_ERROR_LOG *log)
{
  VLS_print_vlmerr(log, 0,
                   "\nError locating Velmor system tables and stored procedures (%s).\n"
                   "Run Velmor setup utility (vlmsetup*) before starting vlmhub.\n\n",
                   object);
}
