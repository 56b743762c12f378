// The storage keyword table VLM.DBTUNE.
#include <string>

#include "core/instance.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "setup/create_and_grant.h"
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
  return db_create_and_grant(
      instance, create, "GRANT SELECT ON VLM.dbtune TO PUBLIC",
      "DB_instance_dbtune_table_create()::\n\t Error creating dbtune table: ",
      "DB_instance_dbtune_table_create()::\n\t Error GRANT permission on dbtune table to PUBLIC: ");
}

VL_ERROR_CODE DB_instance_dbtune_table_exists(DB_INSTANCE *instance)
{
  return S_instance_column_exists(instance, "keyword", "VLM.DBTUNE");
}
