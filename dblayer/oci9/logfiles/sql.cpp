// Statements of the log-file code run once, and the status of their
// Oracle codes.
#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"

int32_t db_log_map_ora_error(int32_t ora)
{
  switch (ora) {
  case 0:
    return 0;
  case 942:
    return -37;
  case 955:
    return -62;
  case 1403:
    return -43;
  case 1031:
    return -44;
  case 1418:
    return -64;
  default:
    return -51;
  }
}

int32_t db_log_execute_sql(DB_INSTANCE *instance, const char *sql, int32_t log, int32_t mode)
{
  return db_log_map_ora_error(db_execute_ddlsql(instance, sql, log, mode));
}

int32_t db_log_probe_statement(DB_INSTANCE *instance, const char *sql)
{
  DB_instance_clear_xerr(instance);
  if (!sql)
    return -66;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  // No row (1403) is an answer too.
  if (status >= 0 || db_sda_oci_error(&sda).code == 8002) {
    db_sda_free(&sda);
    DB_instance_clear_xerr(instance);
    return 0;
  }
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return -51;
}
