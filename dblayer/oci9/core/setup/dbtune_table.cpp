// The storage keyword table VLM.DBTUNE.
#include <string>

#include "core/instance.h"
#include "dbtune/systab_builtin.h"
#include "vlm_dbsetup.h"

VL_ERROR_CODE DB_instance_dbtune_table_create(DB_INSTANCE *instance, const char * /*file_name*/,
                                              const DB_SYSTAB_CONFIG *config)
{
  const std::string create =
      std::string("CREATE TABLE VLM.dbtune (keyword VARCHAR2(32) NOT NULL, parameter_name "
                  "VARCHAR2(32) NOT NULL, config_string  VARCHAR2(2048) NULL, CONSTRAINT dbtune_uk "
                  "UNIQUE (keyword,parameter_name) USING INDEX ") +
      db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX) + ") " +
      db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  if (int32_t status = db_execute_ddlsql(instance, create.c_str(), 1, DB_EXEC_RESET); status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_dbtune_table_create()::\n\t Error creating dbtune table: %d\n",
                     status);
    return status;
  }
  if (int32_t status =
          db_execute_ddlsql(instance, "GRANT SELECT ON VLM.dbtune TO PUBLIC", 1, DB_EXEC_COMMIT);
      status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_instance_dbtune_table_create()::\n\t Error GRANT permission on dbtune "
                     "table to PUBLIC: %d\n",
                     status);
    return status;
  }
  return 0;
}
