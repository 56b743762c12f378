// The server configuration table VLM.SERVER_CONFIG.
#include <string>

#include "core/instance.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "setup/create_and_grant.h"
#include "vlm_dbsetup.h"

VL_ERROR_CODE DB_instance_svr_config_table_exists(DB_INSTANCE *instance)
{
  return S_instance_column_exists(instance, "prop_name", "VLM.SERVER_CONFIG");
}

VL_ERROR_CODE DB_instance_svr_config_tables_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config)
{
  const std::string create =
      std::string("CREATE TABLE VLM.server_config (prop_name VARCHAR2(32) NOT NULL, "
                  "char_prop_value VARCHAR2(512) NULL, num_prop_value INTEGER NULL, CONSTRAINT "
                  "server_config_uk UNIQUE (prop_name) USING INDEX ") +
      db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX) + ") " +
      db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  return db_create_and_grant(
      instance, create, "GRANT SELECT ON VLM.server_config TO PUBLIC",
      "DB_instance_svr_config_tables_create()::\n\t Error creating server_config table: ",
      "DB_instance_svr_config_tables_create()::\n\t Error GRANT permission on server_config table "
      "to PUBLIC: ");
}
