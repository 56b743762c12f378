#include "core/instance.h"
#include "core/ora_errors.h"
#include "versions/state_rows/state_rows.h"

int32_t db_state_rows_run(DB_INSTANCE *instance, const char *sql, int32_t mode, DB_ORA_ERROR *error)
{
  *error = DB_ORA_ERROR{};
  instance->rows_processed = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  if (db_sda_prepare_stmt(&sda, sql) != 0 || db_sda_execute_stmt(&sda, 1, mode) < 0) {
    *error = db_sda_oci_error(&sda);
    if (error->code == 0)
      error->code = -51;
  } else {
    instance->rows_processed = sda.rows_processed;
  }
  db_sda_free(&sda);
  return error->code;
}

int32_t db_state_rows_failure(DB_INSTANCE *instance, const DB_ORA_ERROR &error)
{
  if (error.code == 942)
    return -37;
  if (error.code == 1031)
    return -25;
  dberr(instance, error);
  return -51;
}

int32_t S_execute_dmlsql(DB_INSTANCE *instance, const char *sql, int32_t mode, const char *context)
{
  DB_ORA_ERROR error;
  if (db_state_rows_run(instance, sql, mode, &error) == 0)
    return 0;
  if (error.code != 942 && error.code != 1031) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_execute_dmlsql (\"%s\") Execute Immediate error (%d).\n%s\n", sql,
                     error.code, context ? context : "");
  }
  return db_state_rows_failure(instance, error);
}
