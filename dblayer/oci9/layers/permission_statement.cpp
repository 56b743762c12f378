#include "layers/permission_statement.h"

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/ora_errors.h"

int32_t db_execute_permission_stmt(DB_INSTANCE *instance, const char *sql, int32_t ignore_errors)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  DB_ORA_ERROR error{};
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0)
    error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  if (status == 0 || ignore_errors)
    return 0;
  switch (error.code) {
  case 1749:
    return 1749;
  case 942:
  case 1031:
    return -25;
  case 1917:
    return -9;
  case 1927:
    return -105;
  default:
    dberr(instance, error);
    return -51;
  }
}
