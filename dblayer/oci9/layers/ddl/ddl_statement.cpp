#include "layers/ddl/ddl_statement.h"

#include <cstring>

#include "core/names/object_name_check.h"
#include "core/ora_errors.h"

int32_t db_ddl_execute_once(DB_INSTANCE *instance, const std::string &sql, int32_t mode,
                            DB_ORA_ERROR *error)
{
  *error = DB_ORA_ERROR{};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0 && db_sda_execute_stmt(&sda, 1, mode) < 0) {
    *error = db_sda_oci_error(&sda);
    status = 1;
  }
  db_sda_free(&sda);
  return status;
}

void db_ddl_record_error(DB_INSTANCE *instance, const DB_ORA_ERROR &error, const char *name)
{
  dberr(instance, error);
  dberr_append_msg(instance, name);
}

bool db_is_ddl_object_name(const char *name)
{
  return name && db_is_grant_object_name(name);
}

bool db_is_ddl_identifier(const char *name)
{
  return name && db_is_dbms_identifier(name);
}
