// The locators table VLM.LOCATORS, and the move of an older vlmlocators
// table into it.
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/systables/existence_probes.h"
#include "dbtune/systab_builtin.h"
#include "vlm_dbsetup.h"

VL_ERROR_CODE DB_instance_vlmlocators_table_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config)
{
  const char *index = db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX);
  const std::string create =
      std::string("CREATE TABLE locators (locator_id INTEGER NOT NULL, name VARCHAR2(32) NOT "
                  "NULL, owner VARCHAR2(32) NOT NULL, category VARCHAR2(32) NOT NULL, type "
                  "INTEGER NOT NULL, description VARCHAR2(64) NULL, CONSTRAINT locators_pk "
                  "PRIMARY KEY (locator_id) USING INDEX ") +
      index + ", CONSTRAINT locators_uk UNIQUE (name,owner) USING INDEX " + index + ") " +
      db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  if (int32_t status = db_execute_ddlsql(instance, create.c_str(), 1, DB_EXEC_RESET); status != 0) {
    return status;
  }
  return db_execute_ddlsql(instance, "GRANT SELECT ON locators TO PUBLIC", 1, DB_EXEC_COMMIT);
}

VL_ERROR_CODE DB_instance_vlmlocators_table_exists(DB_INSTANCE *instance)
{
  int32_t status = S_instance_column_exists(instance, "type", "VLM.locators");
  if (status != -37)
    return status;
  status = S_instance_column_exists(instance, "*", "VLM.vlmlocators");
  if (status != 0)
    return status;
  auto config = std::make_unique<DB_SYSTAB_CONFIG>();
  if (int32_t read = DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm",
                                                       config.get());
      read != 0) {
    VLS_print_vlmerr(instance->log, 0, " DB_read_system_tab_storage_config ERROR: %d\n", read);
  }
  status = DB_instance_vlmlocators_table_create(instance, config.get());
  if (status == 0)
    status = db_execute_ddlsql(instance, "insert into VLM.locators select * from VLM.vlmlocators",
                               1, DB_EXEC_RESET);
  if (status == 0)
    status = db_execute_ddlsql(instance, "drop table VLM.vlmlocators", 1, DB_EXEC_RESET);
  return status;
}
