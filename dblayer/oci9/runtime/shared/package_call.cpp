#include "runtime/shared/package_call.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

// The Oracle error of a block that did not run, recorded: -51.
int32_t block_failed(DB_SDA *sda)
{
  if (sda->last_status == 0)
    sda->last_status = -1; // a failed bind leaves its error on the handle
  dberr(sda->instance, db_sda_oci_error(sda));
  return -51;
}

} // namespace

int32_t db_package_status(DB_INSTANCE *instance, int32_t sql_code, const char *error_string,
                          uint16_t error_length, const char *message)
{
  if (sql_code == 0)
    return 0;
  VL_ERROR &error = instance->error;
  if (sql_code > -20999 && sql_code < -20000) {
    error.vlm_error = sql_code + 20000;
    error.ext_error = 0;
  } else {
    error.vlm_error = -51;
    error.ext_error = sql_code;
  }
  std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s", message);
  if (error_string && error_string[0] != '\0') {
    const size_t length =
        error_length < DB_PACKAGE_ERROR_SIZE ? error_length : DB_PACKAGE_ERROR_SIZE - 1;
    std::snprintf(error.err_msg2, sizeof error.err_msg2, "%.*s", static_cast<int>(length),
                  error_string);
  }
  return error.vlm_error;
}

int32_t db_package_bind_outputs(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs)
{
  int32_t status = db_sda_bind_by_name(sda, ":sql_code", &outputs->sql_code, sizeof(int32_t),
                                       SQLT_INT, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":error_string", outputs->error_string, DB_PACKAGE_ERROR_SIZE,
                                 SQLT_CHR, nullptr, &outputs->error_length);
  }
  return status;
}

int32_t db_package_execute(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs, const char *message)
{
  std::memset(outputs->error_string, 0, sizeof outputs->error_string);
  outputs->error_length = 0;
  outputs->sql_code = 0;
  db_sda_execute_nrows(sda, 1);
  if (sda->last_status != 0)
    return block_failed(sda);
  return db_package_status(sda->instance, outputs->sql_code, outputs->error_string,
                           outputs->error_length, message);
}

int32_t db_package_call(DB_INSTANCE *instance, const char *block, const DB_PACKAGE_BIND *inputs,
                        int32_t count, const char *message)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = count + 2;
  if (int32_t status = db_sda_prepare_stmt(&sda, block); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  DB_PACKAGE_OUTPUTS outputs{};
  int32_t status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i) {
    const DB_PACKAGE_BIND &bind = inputs[i];
    status = db_sda_bind_by_name(&sda, bind.name, bind.value, bind.size, bind.type, nullptr,
                                 bind.length);
  }
  if (status == 0)
    status = db_package_bind_outputs(&sda, &outputs);
  if (status != 0) {
    status = block_failed(&sda);
    db_sda_free(&sda);
    return status;
  }
  const int32_t sql_code_status = db_package_execute(&sda, &outputs, message);
  db_sda_free(&sda);
  return sql_code_status;
}
