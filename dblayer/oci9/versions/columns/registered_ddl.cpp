#include "versions/columns/registered_ddl.h"

#include "core/instance.h"
#include "core/ora_errors.h"

int32_t db_registered_ddl(DB_INSTANCE *instance, const std::string &sql, int32_t mode,
                          DB_ORA_ERROR *error)
{
  *error = DB_ORA_ERROR{};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t result = 0;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    *error = db_sda_oci_error(&sda);
    result = error->code != 0 ? error->code : status;
  } else if (db_sda_execute_stmt(&sda, 1, mode) < 0) {
    *error = db_sda_oci_error(&sda);
    result = error->code != 0 ? error->code : -51;
  }
  db_sda_free(&sda);
  return result;
}

int32_t db_registered_ddl_fail(DB_INSTANCE *instance, const DB_ORA_ERROR &error)
{
  dberr(instance, error);
  return -51;
}
