#include "layers/io_mode/layer_statement.h"

#include "core/instance.h"
#include "core/ora_errors.h"

int32_t db_layer_execute(DB_INSTANCE *instance, const std::string &sql, DB_ORA_ERROR *error)
{
  *error = DB_ORA_ERROR{};
  instance->rows_processed = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    *error = db_sda_oci_error(&sda);
    if (error->code < 0)
      error->code = -error->code;
    if (error->code == 0)
      error->code = 51;
  } else {
    instance->rows_processed = sda.rows_processed;
  }
  db_sda_free(&sda);
  return error->code;
}

int32_t db_layer_ddl_failed(DB_INSTANCE *instance, const DB_ORA_ERROR &error,
                            int32_t product_code, const std::string &object)
{
  dberr(instance, error);
  instance->error.vlm_error = product_code;
  dberr_append_msg(instance, object.c_str());
  db_transaction_rollback(instance);
  return -51;
}
