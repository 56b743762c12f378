// RENAME of a table.
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "layers/ddl/ddl_statement.h"
#include "vlm_dbtable_ddl.h"

extern "C" VL_ERROR_CODE DB_table_rename(DB_INSTANCE *instance, const char *old_name,
                                         const char *new_name)
{
  db_clear_vlm_error(instance);
  if (!db_is_ddl_identifier(old_name) || !db_is_ddl_identifier(new_name))
    return -66;
  const std::string sql = std::string("RENAME ") + old_name + " TO " + new_name;
  DB_ORA_ERROR error;
  const int32_t status = db_ddl_execute_once(instance, sql, DB_EXEC_RESET, &error);
  if (status != 1)
    return status;
  switch (error.code) {
  case 955:
    return -62;
  case 942:
  case 4043:
    return -37;
  default:
    VLS_print_vlmerr(instance->log, 0, "DB_table_rename(%s,%s) Execute DDL Error (%d)\n", old_name,
                     new_name, error.code);
    db_ddl_record_error(instance, error, old_name);
    return -51;
  }
}
