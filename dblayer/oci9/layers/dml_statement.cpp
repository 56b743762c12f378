#include "layers/dml_statement.h"

#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"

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

int32_t db_state_rows_run_bound(DB_INSTANCE *instance, const char *sql,
                                std::initializer_list<std::pair<const char *, int32_t>> binds,
                                DB_ORA_ERROR *error)
{
  *error = DB_ORA_ERROR{};
  std::vector<int32_t> values;
  for (const auto &bind : binds)
    values.push_back(bind.second);
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = static_cast<int32_t>(binds.size());
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  size_t k = 0;
  for (auto bind = binds.begin(); status == 0 && bind != binds.end(); ++bind, ++k) {
    status = db_sda_bind_by_name(&sda, bind->first, &values[k], sizeof(int32_t), SQLT_INT, nullptr,
                                 nullptr);
  }
  if (status == 0) {
    instance->rows_processed = 0;
    if (db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) < 0) {
      *error = db_sda_oci_error(&sda);
      status = error->code != 0 ? error->code : -51;
      error->code = status;
    } else {
      instance->rows_processed = sda.rows_processed;
    }
  }
  db_sda_free(&sda);
  return status;
}

int32_t db_state_rows_step_failure(DB_INSTANCE *instance, const char *message, const char *table,
                                   int32_t state, const DB_ORA_ERROR &error)
{
  VLS_print_vlmerr(instance->log, 0, message, table, state, error.code);
  return db_state_rows_failure(instance, error);
}

int32_t db_state_rows_rollback(DB_INSTANCE *instance, int32_t status)
{
  const VL_ERROR kept = instance->error;
  db_rollback_ddlsql(instance);
  instance->error = kept;
  return status;
}
