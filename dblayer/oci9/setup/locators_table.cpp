// The locators table VLM.LOCATORS, and the move of an older vlmlocators
// table into it.
#include <string>

#include "core/instance.h"
#include "core/systables/existence_probes.h"
#include "core/systables/older_table_move.h"
#include "core/systables/systab_builtin.h"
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
  return db_move_older_system_table(instance, DB_instance_vlmlocators_table_create, "locators",
                                    "vlmlocators");
}
