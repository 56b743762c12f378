#include "xml/xml_package_call.h"

#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"

int32_t S_xml_util_error(DB_INSTANCE *instance, int32_t sql_code, const char *error_string,
                         uint16_t error_length, const char *procedure)
{
  if (sql_code == 0)
    return 0;
  const std::string message = std::string("Error executing stored procedure ") + procedure;
  const int32_t status =
      db_package_status(instance, sql_code, error_string, error_length, message.c_str());
  VLS_print_vlmerr(instance->log, 0, "VLM Oracle Error: %d.\nVLM Oracle Ext Error: %d.\n%s\n\n",
                   status, instance->error.ext_error, message.c_str());
  if (error_string && error_string[0] != '\0')
    VLS_print_vlmerr(instance->log, 0, "%s\n\n", instance->error.err_msg2);
  return status;
}

int32_t db_xml_package_execute(DB_SDA *statement, DB_PACKAGE_OUTPUTS *outputs,
                               const char *procedure)
{
  outputs->sql_code = 0;
  outputs->error_length = 0;
  outputs->error_string[0] = '\0';
  db_sda_execute_nrows(statement, 1);
  if (statement->last_status != 0) {
    dberr(statement->instance, db_sda_oci_error(statement));
    return -51;
  }
  return S_xml_util_error(statement->instance, outputs->sql_code, outputs->error_string,
                          outputs->error_length, procedure);
}

int32_t db_xml_package_call(DB_INSTANCE *instance, const char *block, const DB_PACKAGE_BIND *inputs,
                            int32_t count, const char *procedure)
{
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = count + 2;
  if (int32_t status = db_sda_prepare_stmt(&statement, block); status != 0) {
    db_sda_free(&statement);
    return status;
  }
  DB_PACKAGE_OUTPUTS outputs{};
  int32_t status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i) {
    const DB_PACKAGE_BIND &bind = inputs[i];
    status = db_sda_bind_by_name(&statement, bind.name, bind.value, bind.size, bind.type,
                                 bind.indicator, bind.length);
  }
  if (status == 0)
    status = db_package_bind_outputs(&statement, &outputs);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  } else {
    status = db_xml_package_execute(&statement, &outputs, procedure);
  }
  db_sda_free(&statement);
  return status;
}
