// The catalogue of the log-file pool, VLM.VLM_logfile_pool.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "logfiles/pool.h"
#include "setup/create_and_grant.h"
#include "vlm_dbsetup.h"

namespace
{

// With the keyword's parameters the clause as it is (even empty), else none.
std::string clause(const DB_SYSTAB_CONFIG *config, DB_SYSTAB_CLAUSE which)
{
  if (!db_systab_found(config))
    return " ";
  const char *text = db_systab_clause(config, which);
  return text ? text : "";
}

} // namespace

VL_ERROR_CODE DB_instance_logfile_pool_tables_create(DB_INSTANCE *instance,
                                                     const DB_SYSTAB_CONFIG *config,
                                                     int32_t pool_size)
{
  db_set_log_svrconfig(instance);
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_pool_table_name(instance, name);
  const std::string create = std::string("CREATE TABLE ") + name +
                             " (table_id INTEGER NOT NULL, vlm_id INTEGER NULL, CONSTRAINT "
                             "logfile_pool_pk PRIMARY KEY (table_id) USING INDEX " +
                             clause(config, DB_SYSTAB_B_INDEX_ROWID) + ") " +
                             clause(config, DB_SYSTAB_B_STORAGE);
  const std::string grant = std::string("GRANT SELECT ON ") + name + " TO PUBLIC";
  if (int32_t status = db_create_and_grant(
          instance, create, grant.c_str(),
          "DB_instance_logfile_pool_tables_create()::\n\t Error creating log-file pool table: ",
          "DB_instance_logfile_pool_tables_create()::\n\t Error GRANT permission on log-file "
          "pool table to PUBLIC: ");
      status != 0) {
    return status;
  }
  return db_update_logfile_pool(instance, pool_size);
}

VL_ERROR_CODE DB_instance_logfile_pool_tables_exist(DB_INSTANCE *instance, int32_t pool_size)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_pool_table_name(instance, name);
  if (int32_t status = S_instance_object_exists(instance, "*", name); status != 0)
    return status;
  return db_update_logfile_pool(instance, pool_size);
}
