// ALTER TABLE ADD and DROP of one column.
#include <new>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/column_type_text.h"
#include "vlm_dbtable_ddl.h"

namespace
{

int32_t map_add_error(int32_t ora)
{
  switch (ora) {
  case 1031:
    return -25;
  case 942:
    return -37;
  case 1430:
    return -291;
  default:
    return -51;
  }
}

int32_t map_drop_error(int32_t ora)
{
  switch (ora) {
  case 904:
    return -38;
  case 942:
    return -37;
  case 1031:
    return -25;
  default:
    return -51;
  }
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_add_column(DB_INSTANCE *instance, const char *table,
                                             const VL_COLUMN_DEF *column)
{
  db_clear_vlm_error(instance);
  if (!column || !db_is_ddl_object_name(table) || !db_is_ddl_identifier(column->column_name))
    return -66;
  try {
    std::string sql = std::string("ALTER TABLE ") + table + " ADD (" + column->column_name;
    if (int32_t status = db_append_column_ddl(instance, sql, *column, DB_COLUMN_DDL::ADD_COLUMN,
                                              nullptr, nullptr);
        status != 0) {
      return status;
    }
    sql += ") ";
    const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
    if (ora == 0)
      return 0;
    const int32_t status = map_add_error(ora);
    VLS_print_vlmerr(instance->log, 0, "DB_table_add_column(%s) Execute DDL Error (%d)\n", table,
                     status);
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_table_drop_column(DB_INSTANCE *instance, const char *table,
                                              const char *column)
{
  db_clear_vlm_error(instance);
  if (!db_is_ddl_object_name(table) || !db_is_ddl_identifier(column))
    return -66;
  try {
    const std::string sql = std::string("ALTER TABLE ") + table + " DROP (" + column +
                            ") CASCADE CONSTRAINT CHECKPOINT 5000";
    const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
    if (ora == 0)
      return 0;
    const int32_t status = map_drop_error(ora);
    VLS_print_vlmerr(instance->log, 0, "DB_table_drop_column(%s) Execute DDL Error (%d)\n", table,
                     status);
    return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
