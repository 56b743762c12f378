#include "xml/xml_package_call.h"

#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

std::string failure_text(const char *procedure)
{
  return std::string("Error executing stored procedure ") + procedure;
}

// Logs a package's failure as the connection's error record holds it.
void log_failure(DB_INSTANCE *instance, int32_t status, const std::string &text,
                 const char *error_string)
{
  VLS_print_vlmerr(instance->log, 0, "VLM Oracle Error: %d.\nVLM Oracle Ext Error: %d.\n%s\n\n",
                   status, instance->error.ext_error, text.c_str());
  if (error_string && error_string[0] != '\0')
    VLS_print_vlmerr(instance->log, 0, "%s\n\n", instance->error.err_msg2);
}

} // namespace

int32_t db_xml_package_execute(DB_SDA *statement, DB_PACKAGE_OUTPUTS *outputs,
                               const char *procedure)
{
  const std::string text = failure_text(procedure);
  const int32_t status = db_package_execute(statement, outputs, text.c_str());
  if (statement->last_status == 0 && outputs->sql_code != 0)
    log_failure(statement->instance, status, text, outputs->error_string);
  return status;
}

int32_t db_xml_package_call(DB_INSTANCE *instance, const char *block, const DB_PACKAGE_BIND *inputs,
                            int32_t count, const char *procedure)
{
  DB_SDA statement;
  db_sda_init(instance, &statement);
  DB_PACKAGE_OUTPUTS outputs{};
  int32_t status = db_package_prepare(&statement, block, inputs, count, &outputs);
  if (status == 0)
    status = db_xml_package_execute(&statement, &outputs, procedure);
  db_sda_free(&statement);
  return status;
}
