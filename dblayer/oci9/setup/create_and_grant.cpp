#include "setup/create_and_grant.h"

#include "core/instance.h"

int32_t db_create_and_grant(DB_INSTANCE *instance, const std::string &create, const char *grant,
                            const char *create_failure, const char *grant_failure)
{
  if (int32_t status = db_execute_ddlsql(instance, create.c_str(), 1, DB_EXEC_RESET); status != 0) {
    VLS_print_vlmerr(instance->log, 0, "%s%d\n", create_failure, status);
    return status;
  }
  if (int32_t status = db_execute_ddlsql(instance, grant, 1, DB_EXEC_COMMIT); status != 0) {
    VLS_print_vlmerr(instance->log, 0, "%s%d\n", grant_failure, status);
    return status;
  }
  return 0;
}
